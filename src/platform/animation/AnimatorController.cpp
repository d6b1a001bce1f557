/*
 * Turns the JSON text of a controller into an AnimatorController and answers lookups by name. The
 * reader fills the controller in two passes: parameters and states first, in whatever order the
 * file has them, then transitions, which are checked against both. Each item is built as a local
 * value and appended only after its checks pass, so the duplicate lookups see earlier items alone.
 * A failed check ends the whole read with an error that carries the field's path, so callers never
 * receive a half-filled controller.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/animation/JsonFieldReader.h"
#include "platform/reflect/FieldCodec.h"

namespace zindle {
namespace {

class ControllerReader : JsonFieldReader<AnimatorControllerError> {
  public:
    explicit ControllerReader(std::string_view fileName) : JsonFieldReader(fileName) {}

    std::shared_ptr<AnimatorController> Read(std::string_view text) {
        Json json = ParseObject(text, "a controller file");
        auto controller = std::make_shared<AnimatorController>();
        // The item readers look up names through this plain pointer; the local shared pointer
        // keeps the controller alive meanwhile.
        controller_ = controller.get();
        // The key "transitions" is listed so that it counts as known, but the callback does
        // nothing with it; it is read further down.
        Members(json, "", {"parameters", "states", "defaultState", "transitions"},
                [&](const std::string& key, const Json& value, const std::string& at) {
                    if (key == "parameters") {
                        ForEach(value, at, [&](const Json& item, const std::string& where) {
                            ReadParameter(item, where);
                        });
                    } else if (key == "states") {
                        ForEach(value, at, [&](const Json& item, const std::string& where) {
                            ReadState(item, where);
                        });
                    } else if (key == "defaultState") {
                        controller->defaultState = Text(value, at);
                    }
                });
        // This check also covers a file without a "states" member, whose list simply stays empty.
        if (controller->states.empty()) Fail("states", "a controller needs at least one state");
        if (!controller->defaultState.empty() && !controller->FindState(controller->defaultState))
            Fail("defaultState", "no state \"" + controller->defaultState + "\"");
        // Transitions name states and parameters, which may come after them in the file.
        if (json.contains("transitions")) {
            ForEach(
                json["transitions"], "transitions",
                [&](const Json& item, const std::string& where) { ReadTransition(item, where); });
        }
        return controller;
    }

  private:
    // Empty names are refused because an empty string has a meaning of its own elsewhere: as a
    // transition's `from` it stands for any state, and as `defaultState` for the first one.
    std::string Name(const Json& value, const std::string& at) const {
        std::string name = Text(value, at);
        if (name.empty()) Fail(at, "must not be empty");
        return name;
    }

    void ReadParameter(const Json& value, const std::string& at) {
        AnimatorParameter parameter;
        bool hasName = false, hasType = false;
        Members(value, at, {"name", "type", "default"},
                [&](const std::string& key, const Json& member, const std::string& where) {
                    if (key == "name") {
                        parameter.name = Name(member, where);
                        hasName = true;
                    } else if (key == "type") {
                        // A value that is not a string becomes an empty one, so it ends in the
                        // same error as an unknown type name.
                        std::string type = member.is_string() ? member.get<std::string>() : "";
                        if (type == "float") {
                            parameter.type = AnimatorParameterType::Float;
                        } else if (type == "int") {
                            parameter.type = AnimatorParameterType::Int;
                        } else if (type == "bool") {
                            parameter.type = AnimatorParameterType::Bool;
                        } else if (type == "trigger") {
                            parameter.type = AnimatorParameterType::Trigger;
                        } else {
                            Fail(where, "must be \"float\", \"int\", \"bool\" or \"trigger\"");
                        }
                        hasType = true;
                    } else if (member.is_boolean()) {
                        // True and false become 1 and 0, the form in which Animator stores flags.
                        parameter.defaultValue = member.get<bool>() ? 1.0f : 0.0f;
                    } else {
                        parameter.defaultValue = Number(member, where);
                    }
                });
        if (!hasName) Fail(at + ".name", "missing");
        if (!hasType) Fail(at + ".type", "missing");
        if (controller_->FindParameter(parameter.name))
            Fail(at + ".name", "a second parameter \"" + parameter.name + "\"");
        // Adjusting the default waits until all members are read, since "default" may come before
        // "type". An int's 2.6 becomes 3, and halves round away from zero.
        if (parameter.type == AnimatorParameterType::Int)
            parameter.defaultValue = std::round(parameter.defaultValue);
        // A trigger starts unset whatever default the file gives; otherwise a transition could
        // fire before anyone set it.
        if (parameter.type == AnimatorParameterType::Trigger) parameter.defaultValue = 0.0f;
        controller_->parameters.push_back(std::move(parameter));
    }

    void ReadState(const Json& value, const std::string& at) {
        AnimatorState state;
        bool hasName = false;
        Members(value, at, {"name", "clip", "speed"},
                [&](const std::string& key, const Json& member, const std::string& where) {
                    if (key == "name") {
                        state.name = Name(member, where);
                        hasName = true;
                    } else if (key == "clip") {
                        try {
                            // A null clip is accepted and leaves the reference at its default,
                            // giving a state that plays nothing. Here only the reference is
                            // stored; `clip` stays null until something loads it.
                            if (!member.is_null())
                                state.clipRef = field_detail::ReadAssetForm(member);
                        } catch (const FieldError& error) {
                            // The codec's error type is turned into the controller's own, so
                            // callers catch a single type and still learn which field is at fault.
                            Fail(where, error.what());
                        }
                    } else {
                        state.speed = Number(member, where);
                    }
                });
        if (!hasName) Fail(at + ".name", "missing");
        // State names must be unique because transitions and Animator find states by name, and a
        // second one could never be reached.
        if (controller_->FindState(state.name))
            Fail(at + ".name", "a second state \"" + state.name + "\"");
        controller_->states.push_back(std::move(state));
    }

    // Runs after all states and parameters are known, so a name that is not found here is an error
    // and not a matter of file order.
    void ReadTransition(const Json& value, const std::string& at) {
        AnimatorTransition transition;
        bool hasTo = false;
        Members(value, at, {"from", "to", "conditions", "exitTime", "duration"},
                [&](const std::string& key, const Json& member, const std::string& where) {
                    if (key == "from") {
                        transition.from = Name(member, where);
                        // "*" is stored as the empty string, the mark that Animator::TransitionDue
                        // tests for any state. Leaving out "from" gives the same result, as the
                        // field starts empty.
                        if (transition.from == "*") {
                            transition.from.clear();
                        } else if (!controller_->FindState(transition.from)) {
                            Fail(where, "no state \"" + transition.from + "\"");
                        }
                    } else if (key == "to") {
                        transition.to = Name(member, where);
                        if (!controller_->FindState(transition.to))
                            Fail(where, "no state \"" + transition.to + "\"");
                        hasTo = true;
                    } else if (key == "conditions") {
                        ForEach(member, where, [&](const Json& item, const std::string& w) {
                            transition.conditions.push_back(ReadCondition(item, w));
                        });
                    } else if (key == "exitTime") {
                        transition.exitTime = NonNegative(member, where);
                        // The flag records that the member was present, because `exitTime` has a
                        // default of 1 and cannot show it; an exit time of 0 is therefore still a
                        // valid one.
                        transition.hasExitTime = true;
                    } else {
                        transition.duration = NonNegative(member, where);
                    }
                });
        if (!hasTo) Fail(at + ".to", "missing");
        // An unconditional transition would otherwise be due on each update. One with only an exit
        // time is fine: it moves on once the clip has played that far.
        if (transition.conditions.empty() && !transition.hasExitTime)
            Fail(at, "a transition needs conditions or an exit time");
        controller_->transitions.push_back(std::move(transition));
    }

    // The mode is kept as text until all members are read, because judging it needs the
    // parameter's type and the parameter may be named after the mode.
    AnimatorCondition ReadCondition(const Json& value, const std::string& at) {
        AnimatorCondition condition;
        std::string mode;
        Members(value, at, {"parameter", "mode", "threshold"},
                [&](const std::string& key, const Json& member, const std::string& where) {
                    if (key == "parameter") {
                        condition.parameter = Name(member, where);
                    } else if (key == "mode") {
                        mode = Text(member, where);
                    } else {
                        condition.threshold = Number(member, where);
                    }
                });
        const AnimatorParameter* parameter = controller_->FindParameter(condition.parameter);
        // The missing name is tested before the failed lookup, so a condition without "parameter"
        // reports that rather than an unknown empty name.
        if (condition.parameter.empty()) Fail(at + ".parameter", "missing");
        if (!parameter) Fail(at + ".parameter", "no parameter \"" + condition.parameter + "\"");
        using Type = AnimatorParameterType;
        using Mode = AnimatorConditionMode;
        bool flag = parameter->type == Type::Bool || parameter->type == Type::Trigger;
        // A flag needs no mode: naming just the parameter means that it must be set. Numeric
        // parameters must state theirs.
        if (mode.empty() && flag) mode = "if";
        struct Named {
            const char* name;
            Mode mode;
            bool forFlags, forFloats, forInts;
        };
        // The columns say which parameter types a mode can test. Floats have no "equals" or
        // "notEqual", as Animator compares those after rounding to whole numbers, so 1.6 would
        // equal 2.
        static const Named kModes[] = {
            {"if", Mode::If, true, false, false},
            {"ifNot", Mode::IfNot, true, false, false},
            {"greater", Mode::Greater, false, true, true},
            {"less", Mode::Less, false, true, true},
            {"equals", Mode::Equals, false, false, true},
            {"notEqual", Mode::NotEqual, false, false, true},
        };
        for (const Named& named : kModes) {
            if (mode != named.name) continue;
            // For example, "equals" on a float parameter picks `forFloats`, which is false, and is
            // refused, while on an int `forInts` lets it through.
            bool fits = flag ? named.forFlags
                             : (parameter->type == Type::Float ? named.forFloats : named.forInts);
            if (!fits)
                Fail(at + ".mode",
                     "\"" + mode + "\" does not test parameter \"" + parameter->name + "\"");
            condition.mode = named.mode;
            return condition;
        }
        // An empty mode gets here only for a number, since flags were given "if" above, so the
        // hint lists just the numeric modes. No return follows because Fail throws.
        Fail(at + ".mode", mode.empty() ? "missing (greater, less, equals or notEqual)"
                                        : "unknown mode \"" + mode + "\"");
    }

    AnimatorController* controller_ = nullptr;
};

}  // namespace

// The result points into the `states` vector, so adding or removing states can invalidate it; null
// means no match. Names compare exactly, including case.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const auto& state : states) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
    for (const auto& parameter : parameters) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text,
                                                              std::string_view fileName) {
    // Each call uses a new reader, so nothing carries over between files.
    return ControllerReader(fileName).Read(text);
}

}  // namespace zindle
