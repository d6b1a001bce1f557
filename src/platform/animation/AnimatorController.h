#pragma once
// The state machine an Animator runs: parameters, states playing clips, and the transitions
// between them. Loaded from "*.controller.json" files (docs/animation.md).

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reflect/AssetRef.h"
#include "platform/scene/Object.h"

namespace zindle {

class AnimationClip;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    /// The starting value (0 or 1 for bools; triggers start unset).
    float defaultValue = 0.0f;
};

/// If / IfNot test bools and triggers; Greater and Less floats and ints; Equals and NotEqual
/// ints.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

/// Leaves `from` (empty: any state) for `to` once every condition holds and, with an exit time,
/// once the state's normalized time has reached it; fades over `duration` seconds.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
};

struct AnimatorState {
    std::string name;
    /// The clip file's reference as read; `clip` is the loaded clip (null plays nothing).
    AssetRef clipRef;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
};

/// Raised for a controller file that does not describe one; the message names file and field.
class AnimatorControllerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AnimatorController : public Object {
  public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    /// The state the machine starts in; the first state when empty.
    std::string defaultState;

    const AnimatorState* FindState(std::string_view name) const;
    const AnimatorParameter* FindParameter(std::string_view name) const;

    /// Reads a controller file, its clips as references only. Throws AnimatorControllerError
    /// naming `fileName` and the field at fault: unknown members, states of one name, a
    /// transition or condition naming nothing, a mode that does not fit its parameter, and a
    /// transition with neither conditions nor an exit time (it would fire every frame).
    static std::shared_ptr<AnimatorController> Parse(std::string_view text,
                                                     std::string_view fileName);
};

}  // namespace zindle
