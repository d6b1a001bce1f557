/*
 * Fills a script host with the bound modules and wait operations, and ties its per-frame beats to
 * a scene object through a looper component. Attaching adds the looper, and detaching finds it
 * again on the same owner.
 */
#include "script/bindings/ScriptBindings.h"

#include "platform/lua/ScriptHost.h"
#include "platform/lua/ScriptLooper.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "script/bindings/Modules.h"

namespace tovrin {

void RegisterScriptBindings(zindle::lua::ScriptHost& host, zindle::Behaviour& waitsOwner) {
    bindings::RegisterGlobalModule(host);
    bindings::RegisterEngineModule(host);
    bindings::RegisterFrameworkModule(host);
    bindings::RegisterTweenModule(host);
    bindings::RegisterSkeletonModule(host);
    host.BindWaits(zindle::Handle<zindle::Behaviour>::FromRaw(&waitsOwner));
}

void AttachScriptLooper(zindle::lua::ScriptHost& host, zindle::SceneObject& owner) {
    owner.AddComponent<zindle::lua::ScriptLooper>()->Attach(host);
}

void DetachScriptLooper(zindle::SceneObject& owner) {
    auto looper = owner.GetComponent<zindle::lua::ScriptLooper>();
    // An owner without a looper is left alone, so detaching a second time does nothing.
    if (!looper) return;
    // Stopped while it still exists, because the next line destroys it at once.
    looper->Stop();
    zindle::Engine::Current().GetScene().DestroyImmediate(*looper);
}

}  // namespace tovrin
