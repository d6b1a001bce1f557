// Input for scripts ("ZindleEngine"): the pointer as mouse buttons and touches, and the keys,
// as latched for the current frame. Positions are screen pixels from the bottom left.

#include <string>
#include <vector>

#include "platform/lua/ScriptHost.h"
#include "platform/system/Input.h"
#include "platform/system/KeyCode.h"
#include "script/bindings/EnumArgument.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::Input;
using zindle::KeyCode;
using zindle::Touch;
using zindle::TouchPhase;

// Turns a script's integer into a key. Accepted values run from 0 to kKeyCount - 1, the same range
// RegisterInputEnums names, so each member of the script's KeyCode passes; -1 raises "unknown key
// -1".
KeyCode KeyOf(int value) {
    return EnumArgument<KeyCode>(value, zindle::kKeyCount, "key");
}

// Buttons stay plain integers because Input takes them by index. The check runs before the call,
// so GetMouseButton(-1) raises "no mouse button -1" and never reaches Input.
int ButtonOf(int value) {
    if (value < 0 || value >= Input::kButtonCount)
        throw zindle::lua::ArgumentError("no mouse button " + std::to_string(value));
    return value;
}

void RegisterInputEnums(ScriptHost& host) {
    // The key list is built by walking the codes rather than written out, so a KeyCode added below
    // kKeyCount reaches scripts with no change here. This relies on the codes being contiguous
    // from 0 and on KeyName knowing each of them.
    std::vector<std::pair<std::string, std::int64_t>> keys;
    for (int key = 0; key < zindle::kKeyCount; ++key)
        keys.emplace_back(std::string(zindle::KeyName(static_cast<KeyCode>(key))), key);
    auto module = host.Module(zindle::lua::kEngineModule);
    module.Enum("KeyCode", keys);
    // The numbers are taken from the C++ enumerators, so a script can compare touch.phase, which
    // crosses as an int, directly with these members.
    module.Enum("TouchPhase", {{"Began", static_cast<std::int64_t>(TouchPhase::Began)},
                               {"Moved", static_cast<std::int64_t>(TouchPhase::Moved)},
                               {"Stationary", static_cast<std::int64_t>(TouchPhase::Stationary)},
                               {"Ended", static_cast<std::int64_t>(TouchPhase::Ended)},
                               {"Canceled", static_cast<std::int64_t>(TouchPhase::Canceled)}});
}

}  // namespace

void RegisterInput(ScriptHost& host) {
    RegisterInputEnums(host);
    auto module = host.Module(zindle::lua::kEngineModule);
    // A touch is bound without a constructor or setters: scripts read the ones GetTouch returns.
    module.Class<Touch>("Touch")
        .ReadOnly("fingerId", [](const Touch& touch) { return touch.fingerId; })
        .ReadOnly("position", [](const Touch& touch) { return touch.position; })
        .ReadOnly("deltaPosition", [](const Touch& touch) { return touch.deltaPosition; })
        .ReadOnly("phase", [](const Touch& touch) { return static_cast<int>(touch.phase); })
        .ReadOnly("tapCount", [](const Touch& touch) { return touch.tapCount; });
    // Each function asks Input::Current() again when called, so no reference to an input state is
    // kept between calls.
    module.Class<Input>("Input")
        .StaticMethod("GetKey", [](int key) { return Input::Current().GetKey(KeyOf(key)); })
        .StaticMethod("GetKeyDown", [](int key) { return Input::Current().GetKeyDown(KeyOf(key)); })
        .StaticMethod("GetKeyUp", [](int key) { return Input::Current().GetKeyUp(KeyOf(key)); })
        .StaticReadOnly("anyKey", [] { return Input::Current().anyKey(); })
        .StaticReadOnly("anyKeyDown", [] { return Input::Current().anyKeyDown(); })
        .StaticMethod("GetMouseButton",
                      [](int button) { return Input::Current().GetMouseButton(ButtonOf(button)); })
        .StaticMethod(
            "GetMouseButtonDown",
            [](int button) { return Input::Current().GetMouseButtonDown(ButtonOf(button)); })
        .StaticMethod(
            "GetMouseButtonUp",
            [](int button) { return Input::Current().GetMouseButtonUp(ButtonOf(button)); })
        .StaticReadOnly("mousePosition",
                        [] {
                            // Scripts receive three components with z fixed at 0, so a pointer at
                            // (120, 45) arrives as (120, 45, 0).
                            const glm::vec2 at = Input::Current().mousePosition();
                            return glm::vec3(at, 0.0f);
                        })
        .StaticReadOnly("touchCount", [] { return Input::Current().touchCount(); })
        .StaticReadOnly("touchSupported", [] { return Input::Current().touchSupported(); })
        .StaticMethod("GetTouch", [](int index) {
            // The count and the touch are read from one Input, so the bound checked is the bound
            // of the list that is indexed.
            const Input& input = Input::Current();
            // Indices start at 0: with two touches, 0 and 1 are valid and 2 raises "no touch 2".
            // With no touches each index is refused, so scripts loop to touchCount - 1.
            if (index < 0 || index >= input.touchCount())
                throw zindle::lua::ArgumentError("no touch " + std::to_string(index));
            return input.GetTouch(index);
        });
}

}  // namespace tovrin::bindings
