/*
 * Tells whether the numbers in a script value fit a float, and words the refusal if not.
 * NonFiniteProblem takes the value apart by kind, and IsEngineNumber judges each number.
 */
#include "platform/lua/FiniteNumbers.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace zindle::lua {

namespace {

// Lists all the components, not just the bad one: 1, inf, 2 gives "expected finite numbers, got
// Vector3(1, inf, 2)". They are floats already, so only NaN and the infinities can fail.
template <int N>
std::optional<std::string> ComponentsProblem(const char* kind, const float (&components)[N]) {
    bool fine = true;
    for (float component : components) fine = fine && IsEngineNumber(component);
    if (fine) return std::nullopt;
    std::ostringstream text;
    text << "expected finite numbers, got " << kind << "(";
    for (int i = 0; i < N; ++i) text << (i > 0 ? ", " : "") << components[i];
    text << ")";
    return text.str();
}

}  // namespace

// Compared as a double, before any narrowing: 1e39 is finite but above the largest float, about
// 3.4e38, so it is refused.
bool IsEngineNumber(double number) {
    // False for NaN too.
    return std::abs(number) <= std::numeric_limits<float>::max();
}

std::optional<std::string> NonFiniteProblem(const ScriptValue& value) {
    switch (value.GetKind()) {
        case ScriptValue::Kind::Number: {
            const double number = value.AsNumber();
            if (IsEngineNumber(number)) return std::nullopt;
            std::ostringstream text;
            text << "expected a finite number, got " << number;
            return text.str();
        }
        case ScriptValue::Kind::Vector2: {
            const Vector2 v = value.AsVector2();
            return ComponentsProblem<2>("Vector2", {v.x, v.y});
        }
        case ScriptValue::Kind::Vector3: {
            const Vector3 v = value.AsVector3();
            return ComponentsProblem<3>("Vector3", {v.x, v.y, v.z});
        }
        case ScriptValue::Kind::Color: {
            const Color c = value.AsColor();
            return ComponentsProblem<4>("Color", {c.r, c.g, c.b, c.a});
        }
        case ScriptValue::Kind::Quaternion: {
            const Quaternion q = value.AsQuaternion();
            return ComponentsProblem<4>("Quaternion", {q.x, q.y, q.z, q.w});
        }
        default:
            return std::nullopt;
    }
}

}  // namespace zindle::lua
