// The tween module: the eases and loop kinds, the static entry points that start tweens
// (`Tween`), and the handle each returns (`Tweener`). Durations are seconds; a callback given to
// OnComplete is held by its tween and dropped with it.

#include "platform/lua/ScriptHost.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Graphic.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::TweenHandle;

// Looks the system up from the current engine on each call and keeps no reference, so tweens
// started after an engine change go to the new engine's system. An engine must be current when a
// script starts or kills a tween.
zindle::TweenSystem& Tweens() {
    return zindle::TweenSystem::Of(zindle::Engine::Current());
}

// Publishes the enumerators as name and integer pairs. Scripts pass the integers back to SetEase
// and SetLoops, which cast them to the native enums.
void RegisterTweenEnums(ScriptHost& host) {
    using zindle::Ease;
    std::vector<std::pair<std::string, std::int64_t>> eases;
    // Script names come from EaseName, so they follow the native spelling. The list itself is
    // written by hand: an ease left out of it gets no name in the script's Ease table.
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::OutSine, Ease::OutBack}) {
        eases.emplace_back(zindle::EaseName(ease), static_cast<std::int64_t>(ease));
    }
    host.Module(zindle::lua::kTweenModule)
        .Declare()
        .Enum("Ease", eases)
        .Enum("LoopType", {{"Restart", static_cast<std::int64_t>(zindle::LoopType::Restart)},
                           {"Yoyo", static_cast<std::int64_t>(zindle::LoopType::Yoyo)}});
}

// Binds the handle that the entry points return. The setters return what the native setter
// returns, and the short overloads exist because a pointer to a member function does not carry its
// default arguments, so each shorter call needs a lambda of its own.
void RegisterTweener(ScriptHost& host) {
    host.Module(zindle::lua::kTweenModule)
        .Class<TweenHandle>("Tweener")
        .Method("SetEase", [](const TweenHandle& tween,
                              int ease) { return tween.SetEase(static_cast<zindle::Ease>(ease)); })
        .Method("SetEase",
                [](const TweenHandle& tween, int ease, float overshoot) {
                    // The overshoot goes to the native setter along with the ease, whichever ease
                    // was chosen.
                    return tween.SetEase(static_cast<zindle::Ease>(ease), overshoot);
                })
        .Method("SetDelay", &TweenHandle::SetDelay)
        .Method("SetLoops",
                [](const TweenHandle& tween, int loops) { return tween.SetLoops(loops); })
        .Method("SetLoops",
                [](const TweenHandle& tween, int loops, int type) {
                    return tween.SetLoops(loops, static_cast<zindle::LoopType>(type));
                })
        .Method("OnComplete",
                [](const TweenHandle& tween, zindle::lua::ScriptFunction callback) {
                    // The script function is captured by value, so the stored lambda keeps its own
                    // copy after this binding call has returned. Whatever the script function
                    // returns is ignored.
                    return tween.OnComplete([callback] { callback.Call(); });
                })
        .Method("Kill", [](const TweenHandle& tween) { tween.Kill(); })
        .Method("Kill", &TweenHandle::Kill)
        .ReadOnly("isActive", &TweenHandle::IsActive);
}

// Exposes the tween system as static functions, so scripts never have to fetch an instance: each
// call goes through Tweens(). The target comes first, then the end value, then the duration.
void RegisterEntryPoints(ScriptHost& host) {
    using zindle::Transform;
    using zindle::ui::Graphic;
    host.Module(zindle::lua::kTweenModule)
        .Class<zindle::TweenSystem>("Tween")
        .StaticMethod("MoveLocal",
                      [](Transform& transform, glm::vec3 to, float duration) {
                          return Tweens().MoveLocal(transform, to, duration);
                      })
        .StaticMethod("Move",
                      [](Transform& transform, glm::vec3 to, float duration) {
                          // Move aims at a world position, whereas MoveLocal above aims at one
                          // relative to the parent.
                          return Tweens().MoveWorld(transform, to, duration);
                      })
        .StaticMethod("MoveLocalX",
                      [](Transform& transform, float to, float duration) {
                          return Tweens().MoveLocalX(transform, to, duration);
                      })
        .StaticMethod("Scale",
                      [](Transform& transform, glm::vec3 to, float duration) {
                          return Tweens().ScaleLocal(transform, to, duration);
                      })
        .StaticMethod("Color",
                      [](Graphic& graphic, const zindle::Color& to, float duration) {
                          // The colour is unpacked into its four channels, in the order red,
                          // green, blue, alpha.
                          return Tweens().ColorTo(graphic, {to.r, to.g, to.b, to.a}, duration);
                      })
        .StaticMethod("Fade",
                      [](Graphic& graphic, float alpha, float duration) {
                          return Tweens().FadeTo(graphic, alpha, duration);
                      })
        .StaticMethod("Kill",
                      [](const zindle::Object& target) { return Tweens().KillTarget(target); })
        .StaticMethod("Kill", [](const zindle::Object& target, bool complete) {
            // Passes on the script's choice whether the target's tweens are completed as they are
            // killed; the form above leaves it to the native default.
            return Tweens().KillTarget(target, complete);
        });
}

}  // namespace

// The enums and the Tweener handle are registered before the entry points that take or return
// them.
void RegisterTweens(ScriptHost& host) {
    RegisterTweenEnums(host);
    RegisterTweener(host);
    RegisterEntryPoints(host);
}

}  // namespace tovrin::bindings
