#pragma once
// Everything the scripts can reach, registered on a script runtime in module order: the global
// module (the game's own classes), the engine module with its UI and event-system sub-modules,
// the framework module, then the tween and skeletal-animation modules.

namespace zindle {
class Behaviour;
class SceneObject;
}  // namespace zindle
namespace zindle::lua {
class ScriptHost;
}

namespace tovrin {

/// Registers every bound class, the delegate factories and the script wait operations; the
/// waits run as routines of `waitsOwner` (the script manager).
void RegisterScriptBindings(zindle::lua::ScriptHost& host, zindle::Behaviour& waitsOwner);

/// Attaches the frame looper to `owner`: from then on the scripts get a beat every frame, every
/// late frame and every physics step.
void AttachScriptLooper(zindle::lua::ScriptHost& host, zindle::SceneObject& owner);
/// Stops the looper on `owner` (it drops its beat subscriptions) and removes it.
void DetachScriptLooper(zindle::SceneObject& owner);

}  // namespace tovrin
