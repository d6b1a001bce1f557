#include "script/bindings/ScriptBindings.h"

#include "platform/lua/ScriptHost.h"

namespace tovrin {

void RegisterScriptBindings(zindle::lua::ScriptHost&, zindle::SceneObject&) {}

void AttachScriptLooper(zindle::lua::ScriptHost&, zindle::SceneObject&) {}

void DetachScriptLooper(zindle::lua::ScriptHost&, zindle::SceneObject&) {}

}  // namespace tovrin
