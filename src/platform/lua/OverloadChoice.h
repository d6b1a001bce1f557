#pragma once
// Private to the script host: picking the overload of a bound member for a call, and the
// message when none fits.

#include <string>

#include "platform/lua/Binding.h"
#include "platform/lua/CallArgs.h"

namespace zindle::lua {

/// The overload whose parameters take the call's arguments best (see MatchScore); the first
/// registered wins a tie. nullptr when none takes them.
const Overload* ChooseOverload(const MemberInfo& member, const CallArgs& args);

/// "invalid arguments to method: Class.Method: ..." saying what was expected and what was given.
std::string InvalidArgumentsMessage(const MemberInfo& member, const CallArgs& args,
                                    const TypeNamer& namer);

}  // namespace zindle::lua
