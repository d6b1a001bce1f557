/*
 * Looks up three global script functions once, in Attach, and calls the held references from the
 * engine's frame and physics callbacks. Before Attach and after Stop the references are absent, so
 * the callbacks return without entering the runtime.
 */
#include "platform/lua/ScriptLooper.h"

#include <stdexcept>

#include "platform/lua/ScriptHost.h"
#include "platform/scene/Engine.h"

namespace zindle::lua {

void ScriptLooper::Attach(ScriptHost& host) {
    if (!host.IsStarted()) throw std::logic_error("the script host has not started");
    update_ = host.FindFunction("ZindleLooper.Update");
    lateUpdate_ = host.FindFunction("ZindleLooper.LateUpdate");
    fixedUpdate_ = host.FindFunction("ZindleLooper.FixedUpdate");
    // Only the Update function is required: without the late or fixed one, that callback stays
    // idle.
    if (!IsAttached()) throw std::logic_error("the base script defines no frame beats");
}

void ScriptLooper::Stop() {
    // The host's by-name lookups share these references: drop ours, leave theirs.
    update_ = {};
    lateUpdate_ = {};
    fixedUpdate_ = {};
}

void ScriptLooper::Update() {
    if (!update_.IsPresent()) return;
    const Time& time = Engine::Current().GetTime();
    update_.Call(time.deltaTime(), time.unscaledDeltaTime());
}

void ScriptLooper::LateUpdate() {
    if (lateUpdate_.IsPresent()) lateUpdate_.Call();
}

void ScriptLooper::FixedUpdate() {
    if (!fixedUpdate_.IsPresent()) return;
    fixedUpdate_.Call(Engine::Current().GetTime().fixedDeltaTime());
}

}  // namespace zindle::lua
