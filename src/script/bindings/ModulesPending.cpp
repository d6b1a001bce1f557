/*
 * Defines the five module functions with empty bodies, so nothing is registered; linking it
 * together with Modules.cpp would define each function twice.
 */
#include "script/bindings/Modules.h"

#include "platform/lua/ScriptHost.h"

namespace tovrin::bindings {

void RegisterGlobalModule(zindle::lua::ScriptHost&) {}
void RegisterEngineModule(zindle::lua::ScriptHost&) {}
void RegisterFrameworkModule(zindle::lua::ScriptHost&) {}
void RegisterTweenModule(zindle::lua::ScriptHost&) {}
void RegisterSkeletonModule(zindle::lua::ScriptHost&) {}

}  // namespace tovrin::bindings
