/*
 * Translates SDL key codes into KeyCode values, first by offset within the runs of letters, digits
 * and function keys, then by a switch for single keys.
 */
#include "platform/graphics/WindowKeys.h"

#include <SDL.h>

namespace zindle {

namespace {

// Both ends are inclusive. SDLK_c lies 2 past SDLK_a and becomes KeyCode::A + 2, so KeyCode must
// number each run in SDL's order without gaps; an enumerator inserted inside a run would shift the
// keys after it.
std::optional<KeyCode> InRange(int keycode, int first, int last, KeyCode firstKey) {
    if (keycode < first || keycode > last) return std::nullopt;
    return static_cast<KeyCode>(static_cast<int>(firstKey) + (keycode - first));
}

}  // namespace

std::optional<KeyCode> KeyFromWindow(int keycode) {
    // SDL names a letter key by its lowercase character, with or without Shift, so one range is
    // enough.
    if (auto letter = InRange(keycode, SDLK_a, SDLK_z, KeyCode::A)) return letter;
    if (auto digit = InRange(keycode, SDLK_0, SDLK_9, KeyCode::Alpha0)) return digit;
    if (auto function = InRange(keycode, SDLK_F1, SDLK_F12, KeyCode::F1)) return function;
    switch (keycode) {
        // clang-format off
        case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
        // Both Enter keys give the same result, so callers cannot tell them apart.
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        // Keypad digits have codes of their own outside the digit range, so they end here too.
        default: return std::nullopt;
            // clang-format on
    }
}

}  // namespace zindle
