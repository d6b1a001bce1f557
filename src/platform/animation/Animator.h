#pragma once
// Runs an AnimatorController on its object: the current state's clip plays, parameters set by
// code and scripts choose the transitions, and a transition fades from one state's clip into the
// next.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/ClipPlayback.h"
#include "platform/scene/Behaviour.h"

namespace zindle {

/// Each Update, in game time times `speed`: the playing states move on, then the first
/// transition that applies (those from any state first, then the current state's, in file
/// order) starts, using up the triggers its conditions test; the values are then written, and
/// the clip events passed reach the listener. No transition starts while one runs. Parameters
/// not in the controller, or set with the wrong type, log an error and change nothing.
class Animator : public Behaviour {
  public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name);
    int GetInteger(std::string_view name);
    bool GetBool(std::string_view name);

    /// Jumps to `state` at `normalizedTime` (0 its start, 1 its end), ending any transition.
    /// Logs an error and returns false for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    /// Fades into `state` over `duration` seconds, as a transition would.
    bool CrossFade(std::string_view state, float duration);

    /// The state playing (the one faded into during a transition); empty before the first
    /// Update or without a controller.
    const std::string& GetCurrentStateName() const { return current_.name; }
    bool IsInState(std::string_view state) const { return current_.name == state; }
    bool IsInTransition() const { return previous_.has_value(); }
    /// The current state's play time over its clip's length.
    float GetNormalizedTime() const { return current_.playback.NormalizedTime(); }

    void SetEventListener(AnimationEventListener listener) { listener_ = std::move(listener); }

    std::string TypeName() const override { return "Animator"; }
    std::shared_ptr<Component> MakeCopy() const override;

  protected:
    void Update() override;

  private:
    struct Playing {
        std::string name;
        ClipPlayback playback;
    };
    struct Value {
        AnimatorParameterType type;
        float value;
    };
    /// Sets up parameters and the default state on first use, and again when the controller
    /// is replaced.
    bool Ready();
    Value* Parameter(std::string_view name, AnimatorParameterType type, const char* action);
    void Enter(const AnimatorState& state, float normalizedTime, float duration);
    bool Holds(const AnimatorCondition& condition) const;
    const AnimatorTransition* TransitionDue() const;

    std::shared_ptr<AnimatorController> readyFor_;
    std::vector<std::pair<std::string, Value>> values_;
    Playing current_;
    std::optional<Playing> previous_;
    AnimationEventListener listener_;
};

}  // namespace zindle
