// The engine's keyframe animation: clips, the clip player (`Animation`), animator controllers
// and the state machine that runs them (`Animator`). Clip events reach a script function given
// to SetEventListener as (functionName, stringParameter, floatParameter).

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/lua/ScriptFunction.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/EnumArgument.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::Animation;
using zindle::AnimationClip;
using zindle::Animator;
using zindle::WrapMode;
using zindle::lua::ScriptFunction;

// Turns a script's number into a WrapMode for both wrapMode setters below. The limit handed to
// EnumArgument is one past PingPong, so a mode declared with a higher value needs this line
// changed along with the table in RegisterClips.
WrapMode WrapModeOf(int value) {
    return EnumArgument<WrapMode>(value, static_cast<int>(WrapMode::PingPong) + 1, "wrap mode");
}

// Wraps a script function as a native event listener. The closure captures its own copy, so the
// function stays held for as long as the listener is stored, after the binding call that brought
// it has returned.
zindle::AnimationEventListener ListenerOf(ScriptFunction listener) {
    return [listener](const zindle::AnimationEvent& event) {
        // The order of these three arguments is what script handlers rely on. The event's time is
        // not passed on.
        listener.Call(event.functionName, event.stringParameter, event.floatParameter);
    };
}

// Registers the wrap modes, the clip class and the controller class. These are the types that the
// two players registered below take and hand out.
void RegisterClips(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kEngineModule);
    // The modes reach scripts as plain integers, the same form the wrapMode getters return, so a
    // script can compare clip.wrapMode with WrapMode.Loop directly.
    module.Enum("WrapMode", {{"Default", static_cast<std::int64_t>(WrapMode::Default)},
                             {"Once", static_cast<std::int64_t>(WrapMode::Once)},
                             {"Loop", static_cast<std::int64_t>(WrapMode::Loop)},
                             {"PingPong", static_cast<std::int64_t>(WrapMode::PingPong)}});
    // Scripts may create clips and change their wrap mode, but length is read-only. AddEvent has
    // two forms, told apart by whether a string parameter follows the function name.
    module.Class<AnimationClip>("AnimationClip")
        .Base<zindle::Object>()
        .Constructor<>()
        .ReadOnly("length", &AnimationClip::length)
        .Property(
            "wrapMode", [](const AnimationClip& clip) { return static_cast<int>(clip.wrapMode()); },
            [](AnimationClip& clip, int mode) { clip.setWrapMode(WrapModeOf(mode)); })
        .Method("AddEvent",
                [](AnimationClip& clip, float time, const std::string& functionName) {
                    // The parameters not set here keep the defaults of AnimationEvent, and the
                    // listener still receives all three arguments.
                    zindle::AnimationEvent event;
                    // Negative times move to the start of the clip: -0.5 becomes 0, while 1.25
                    // stays. With 0.0f as the first argument a NaN also gives 0, because the
                    // comparison fails and std::max returns its first argument. There is no upper
                    // limit here, so a time past the clip's length is passed on unchanged.
                    event.time = std::max(0.0f, time);
                    event.functionName = functionName;
                    clip.AddEvent(std::move(event));
                })
        .Method("AddEvent", [](AnimationClip& clip, float time, const std::string& functionName,
                               const std::string& parameter) {
            // Same steps as the shorter form, with the string parameter filled in. Neither form
            // sets floatParameter, so events added through this binding carry its default.
            zindle::AnimationEvent event;
            event.time = std::max(0.0f, time);
            event.functionName = functionName;
            event.stringParameter = parameter;
            clip.AddEvent(std::move(event));
        });
    // No constructor or members are registered: to scripts a controller is a value to pass around,
    // for example to assign to an Animator's controller property.
    module.Class<zindle::AnimatorController>("AnimatorController").Base<zindle::Object>();
}

// Binds the clip player. Play, CrossFade and Stop are registered once for each argument list they
// accept, and each lambda makes one fixed native call. The short CrossFade therefore leaves the
// fade length to the engine. Results of Play and CrossFade are returned to the script, while the
// lambdas for Stop, AddClip and RemoveClip return nothing.
void RegisterAnimation(ScriptHost& host) {
    host.Module(zindle::lua::kEngineModule)
        .Class<Animation>("Animation")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .Property("clip", &Animation::clip)
        .Property("playAutomatically", &Animation::playAutomatically)
        .Property("speed", &Animation::speed)
        .Property(
            "wrapMode",
            [](const Animation& animation) { return static_cast<int>(animation.wrapMode); },
            [](Animation& animation, int mode) { animation.wrapMode = WrapModeOf(mode); })
        .ReadOnly("isPlaying", &Animation::isPlaying)
        .Method("Play", [](Animation& animation) { return animation.Play(); })
        .Method("Play",
                [](Animation& animation, const std::string& name) { return animation.Play(name); })
        .Method("CrossFade", [](Animation& animation,
                                const std::string& name) { return animation.CrossFade(name); })
        .Method("CrossFade", [](Animation& animation, const std::string& name,
                                float fadeLength) { return animation.CrossFade(name, fadeLength); })
        .Method("Stop", [](Animation& animation) { animation.Stop(); })
        .Method("Stop", [](Animation& animation, const std::string& name) { animation.Stop(name); })
        .Method("IsPlaying", [](const Animation& animation,
                                const std::string& name) { return animation.IsPlaying(name); })
        .Method("AddClip", [](Animation& animation, const std::shared_ptr<AnimationClip>& clip,
                              const std::string& name) { animation.AddClip(clip, name); })
        .Method("RemoveClip",
                [](Animation& animation, const std::string& name) { animation.RemoveClip(name); })
        .Method("GetClip", [](Animation& animation,
                              const std::string& name) { return animation.GetClip(name); })
        .Method("GetClipCount",
                [](Animation& animation) {
                    // Cast to std::int64_t, the integer type script values carry, so the overload
                    // of the conversion does not depend on the native count type.
                    return static_cast<std::int64_t>(animation.GetClipCount());
                })
        .Method("GetTime", [](const Animation& animation,
                              const std::string& name) { return animation.GetTime(name); })
        .Method("SetTime", [](Animation& animation, const std::string& name,
                              float seconds) { animation.SetTime(name, seconds); })
        .Method("SetEventListener",
                [](Animation& animation, ScriptFunction listener) {
                    // The function is moved into the wrapper, which then owns it.
                    // ClearEventListener passes nullptr instead of a wrapper, which leaves the
                    // player without a script function to call.
                    animation.SetEventListener(ListenerOf(std::move(listener)));
                })
        .Method("ClearEventListener",
                [](Animation& animation) { animation.SetEventListener(nullptr); });
}

// Binds the state machine player. Parameters are addressed by name, with one setter and getter per
// value type; triggers have set and reset but no getter. Play and CrossFade take a state name
// here, not a clip name as on Animation, and the optional number of Play is a normalized time, not
// seconds.
void RegisterAnimator(ScriptHost& host) {
    host.Module(zindle::lua::kEngineModule)
        .Class<Animator>("Animator")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .Property("controller", &Animator::controller)
        .Property("speed", &Animator::speed)
        .Method("SetFloat", [](Animator& animator, const std::string& name,
                               float value) { animator.SetFloat(name, value); })
        .Method("SetInteger", [](Animator& animator, const std::string& name,
                                 int value) { animator.SetInteger(name, value); })
        .Method("SetBool", [](Animator& animator, const std::string& name,
                              bool value) { animator.SetBool(name, value); })
        .Method("SetTrigger",
                [](Animator& animator, const std::string& name) { animator.SetTrigger(name); })
        .Method("ResetTrigger",
                [](Animator& animator, const std::string& name) { animator.ResetTrigger(name); })
        .Method("GetFloat",
                [](Animator& animator, const std::string& name) { return animator.GetFloat(name); })
        .Method("GetInteger",
                [](Animator& animator, const std::string& name) {
                    // Widened for the script side; SetInteger takes a plain int, so what is read
                    // back here fits the range that can be written.
                    return static_cast<std::int64_t>(animator.GetInteger(name));
                })
        .Method("GetBool",
                [](Animator& animator, const std::string& name) { return animator.GetBool(name); })
        .Method("Play",
                [](Animator& animator, const std::string& state) { return animator.Play(state); })
        .Method("Play", [](Animator& animator, const std::string& state,
                           float normalizedTime) { return animator.Play(state, normalizedTime); })
        .Method("CrossFade", [](Animator& animator, const std::string& state,
                                float duration) { return animator.CrossFade(state, duration); })
        .Method("GetCurrentStateName",
                [](const Animator& animator) { return animator.GetCurrentStateName(); })
        .Method("IsInState", [](const Animator& animator,
                                const std::string& state) { return animator.IsInState(state); })
        .Method("IsInTransition", &Animator::IsInTransition)
        .Method("GetNormalizedTime", &Animator::GetNormalizedTime)
        .Method("SetEventListener",
                [](Animator& animator, ScriptFunction listener) {
                    // Uses the same wrapper as Animation, so one script handler can serve both
                    // players.
                    animator.SetEventListener(ListenerOf(std::move(listener)));
                })
        .Method("ClearEventListener",
                [](Animator& animator) { animator.SetEventListener(nullptr); });
}

}  // namespace

// The entry point for this group. Clips and controllers are registered first, ahead of the
// components whose properties refer to them.
void RegisterAnimations(ScriptHost& host) {
    RegisterClips(host);
    RegisterAnimation(host);
    RegisterAnimator(host);
}

}  // namespace tovrin::bindings
