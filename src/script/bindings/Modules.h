#pragma once
// The registration of each module of the script-visible API, one function per module; the
// classes of a module are bound in the files named after them.

namespace zindle::lua {
class ScriptHost;
}

namespace tovrin::bindings {

/// The game's own classes, then the bases Manager, Base and View.
void RegisterGlobalModule(zindle::lua::ScriptHost& host);
/// "ZindleEngine" with "ZindleEngine.UI" and "ZindleEngine.EventSystems".
void RegisterEngineModule(zindle::lua::ScriptHost& host);
/// "Quellan": the framework classes.
void RegisterFrameworkModule(zindle::lua::ScriptHost& host);
void RegisterTweenModule(zindle::lua::ScriptHost& host);
void RegisterSkeletonModule(zindle::lua::ScriptHost& host);

}  // namespace tovrin::bindings
