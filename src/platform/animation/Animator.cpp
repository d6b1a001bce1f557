/*
 * Plays a controller's states on an object by advancing up to two clip playbacks, the current one
 * and the one fading out. Ready runs ahead of parameter access, state changes and updates, and
 * builds the parameter values and start state when the controller is new. Enter is the one place
 * that switches states: it sets the times, weights and fade rates that Update then moves forward.
 * Update advances the playbacks, looks for a transition, applies the blended pose and delivers
 * events last, and that order decides what a frame shows.
 */
#include "platform/animation/Animator.h"

#include <cmath>

#include "platform/animation/AnimationPose.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace zindle {
namespace {

const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

// The copy takes the settings but not the parameter values, the playing state or the listener; its
// own first Ready starts it from the default state.
std::shared_ptr<Component> Animator::MakeCopy() const {
    auto copy = std::make_shared<Animator>();
    copy->controller = controller;
    copy->speed = speed;
    copy->SetEnabled(IsEnabled());
    return copy;
}

bool Animator::Ready() {
    if (!controller || controller->states.empty()) return false;
    // The comparison is by pointer, so changing the parameters or states of the same controller
    // later does not set things up again.
    if (readyFor_ == controller) return true;
    readyFor_ = controller;
    values_.clear();
    for (const auto& parameter : controller->parameters) {
        values_.push_back({parameter.name, {parameter.type, parameter.defaultValue}});
    }
    previous_.reset();
    const AnimatorState* start = controller->defaultState.empty()
                                     ? &controller->states.front()
                                     : controller->FindState(controller->defaultState);
    // A default name that matches no state falls back to the first one, which exists because empty
    // controllers returned above.
    if (!start) start = &controller->states.front();
    Enter(*start, 0.0f, 0.0f);
    return true;
}

// Calling Ready here lets code set parameters before the first Update without the defaults
// overwriting them later. The returned pointer leads into `values_`, so it must not be kept across
// a change of controller.
Animator::Value* Animator::Parameter(std::string_view name, AnimatorParameterType type,
                                     const char* action) {
    if (!Ready()) {
        Log::Error(std::string("Animator.") + action + ": " + GetName() + " has no controller");
        return nullptr;
    }
    for (auto& [known, value] : values_) {
        if (known != name) continue;
        if (value.type != type) {
            Log::Error(std::string("Animator.") + action + ": parameter \"" + std::string(name) +
                       "\" of " + GetName() + " is a " + ParameterTypeName(value.type));
            return nullptr;
        }
        return &value;
    }
    Log::Error(std::string("Animator.") + action + ": " + GetName() + " has no parameter \"" +
               std::string(name) + "\"");
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* p = Parameter(name, AnimatorParameterType::Float, "SetFloat")) p->value = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    // All parameter types share one float, which holds whole numbers exactly up to 16777216 in
    // size.
    if (Value* p = Parameter(name, AnimatorParameterType::Int, "SetInteger"))
        p->value = float(value);
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Value* p = Parameter(name, AnimatorParameterType::Bool, "SetBool"))
        p->value = value ? 1.0f : 0.0f;
}
void Animator::SetTrigger(std::string_view name) {
    // The trigger stays set until a transition testing it starts or ResetTrigger clears it, so
    // setting it twice before then counts once.
    if (Value* p = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger")) p->value = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* p = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->value = 0.0f;
}
float Animator::GetFloat(std::string_view name) {
    Value* p = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return p ? p->value : 0.0f;
}
int Animator::GetInteger(std::string_view name) {
    Value* p = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return p ? int(p->value) : 0;
}
bool Animator::GetBool(std::string_view name) {
    Value* p = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return p && p->value != 0.0f;
}

void Animator::Enter(const AnimatorState& state, float normalizedTime, float duration) {
    // The first state has nothing to fade from, so it starts at full weight whatever the duration.
    if (duration > 0.0f && !current_.name.empty()) {
        previous_ = std::move(current_);
        // The fade starts at the weight the old state has now, not at 1: at weight 0.4 and a
        // duration of 0.5 the rate is -0.8 per second. A state that was still fading out before
        // this call is dropped.
        previous_->playback.fadeRate = -previous_->playback.weight / duration;
    } else {
        previous_.reset();
    }
    current_ = Playing{state.name, {}};
    ClipPlayback& playback = current_.playback;
    playback.clip = state.clip;
    playback.speed = state.speed;
    playback.wrapMode = state.clip ? state.clip->wrapMode() : WrapMode::Once;
    playback.time = state.clip ? double(normalizedTime) * state.clip->length() : 0.0;
    // With a fade the new state starts at weight 0 and gains 1 / duration per second; without one
    // it has full weight at once.
    playback.weight = previous_ ? 0.0f : 1.0f;
    playback.fadeRate = previous_ ? 1.0f / duration : 0.0f;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    if (!CrossFade(state, 0.0f)) return false;
    // CrossFade entered the state at time 0, so the wanted start is set afterwards: 0.5 in a clip
    // of 2 seconds gives 1 second.
    if (current_.playback.clip)
        current_.playback.time = double(normalizedTime) * current_.playback.clip->length();
    return true;
}

bool Animator::CrossFade(std::string_view state, float duration) {
    if (!Ready()) {
        Log::Error("Animator.Play: " + GetName() + " has no controller");
        return false;
    }
    const AnimatorState* target = controller->FindState(state);
    if (!target) {
        Log::Error("Animator.Play: the controller of " + GetName() + " has no state \"" +
                   std::string(state) + "\"");
        return false;
    }
    Enter(*target, 0.0f, duration);
    return true;
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    float value = 0.0f;
    // A parameter the animator does not know reads as 0.
    for (const auto& [name, known] : values_) {
        if (name == condition.parameter) value = known.value;
    }
    switch (condition.mode) {
        case AnimatorConditionMode::If:
            return value != 0.0f;
        case AnimatorConditionMode::IfNot:
            return value == 0.0f;
        case AnimatorConditionMode::Greater:
            return value > condition.threshold;
        case AnimatorConditionMode::Less:
            return value < condition.threshold;
        case AnimatorConditionMode::Equals:
            // Both sides are rounded to whole numbers, so a threshold of 2.4 is tested as 2.
            return std::lround(value) == std::lround(condition.threshold);
        case AnimatorConditionMode::NotEqual:
            return std::lround(value) != std::lround(condition.threshold);
    }
    return false;
}

const AnimatorTransition* Animator::TransitionDue() const {
    // The exit time and all conditions must hold together; with no conditions the exit time alone
    // decides.
    auto due = [&](const AnimatorTransition& transition) {
        if (transition.hasExitTime && GetNormalizedTime() < transition.exitTime) return false;
        for (const auto& condition : transition.conditions) {
            if (!Holds(condition)) return false;
        }
        return true;
    };
    // Any-state transitions never lead back into the state playing.
    for (const auto& transition : controller->transitions) {
        if (transition.from.empty() && transition.to != current_.name && due(transition))
            return &transition;
    }
    for (const auto& transition : controller->transitions) {
        if (transition.from == current_.name && due(transition)) return &transition;
    }
    return nullptr;
}

void Animator::Update() {
    if (!Ready()) return;
    // The scaled time drives both clips and fades, so at speed 2 a fade of 0.5 seconds takes 0.25
    // seconds of game time.
    double seconds = GetSceneObject().GetScene()->GetEngine().GetTime().deltaTime() * speed;
    std::vector<AnimationEvent> passed;
    AnimationEventListener collect;
    // Events are gathered rather than sent at once, because a listener may call Play and change
    // the playbacks while they advance.
    if (listener_) collect = [&passed](const AnimationEvent& event) { passed.push_back(event); };

    if (previous_) {
        previous_->playback.Advance(seconds, collect);
        if (!previous_->playback.AdvanceFade(seconds)) previous_.reset();
    }
    current_.playback.Advance(seconds, collect);
    current_.playback.AdvanceFade(seconds);
    if (!previous_) {
        // An exact 1 keeps the pose from mixing in the object's current value once the fade is
        // over.
        current_.playback.weight = 1.0f;
        if (const AnimatorTransition* transition = TransitionDue()) {
            // Only the triggers tested by the transition that starts are used up; others stay set
            // for later ones.
            for (const auto& condition : transition->conditions) {
                for (auto& [name, value] : values_) {
                    if (name == condition.parameter && value.type == AnimatorParameterType::Trigger)
                        value.value = 0.0f;
                }
            }
            // The name must belong to a state, which Parse makes sure of. With a duration the new
            // state has weight 0 this frame, so the old clip still shows; without one the new clip
            // shows right away.
            Enter(*controller->FindState(transition->to), 0.0f, transition->duration);
        }
    }

    AnimationPose pose;
    // The outgoing clip is added first, so at equal weights its flags and sprites win.
    if (previous_ && previous_->playback.clip)
        pose.Add(*previous_->playback.clip, previous_->playback.LocalTime(),
                 previous_->playback.weight);
    if (current_.playback.clip)
        pose.Add(*current_.playback.clip, current_.playback.LocalTime(), current_.playback.weight);
    pose.ApplyTo(GetTransform());
    if (!listener_) return;
    // The local copy keeps the callable alive if the listener replaces itself through
    // SetEventListener during the loop.
    AnimationEventListener listener = listener_;
    for (const AnimationEvent& event : passed) listener(event);
}

}  // namespace zindle
