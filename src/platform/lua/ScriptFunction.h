#pragma once
// Everything a holder of script functions needs: ScriptFunction with its calls, ScriptValue, the
// conversions of arguments and results, and the delegate factories. Free of the runtime's
// headers.

#include "platform/lua/Delegate.h"
#include "platform/lua/ScriptConvert.h"
#include "platform/lua/ScriptError.h"
#include "platform/lua/ScriptReference.h"
#include "platform/lua/ScriptValue.h"
