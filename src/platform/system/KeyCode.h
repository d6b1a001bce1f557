#pragma once
// The keys of a keyboard as the game reads them, with the names scripts and input files use.

#include <array>
#include <optional>
#include <string_view>

namespace zindle {

/// A key, whatever the keyboard layout maps onto it. The back button of a phone arrives as
/// Escape.
enum class KeyCode {
    // clang-format off
    Escape, Return, Space, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, Comma, Period, Slash,
    // clang-format on
};

inline constexpr int kKeyCount = static_cast<int>(KeyCode::Slash) + 1;

/// The key's name ("Escape", "A", "Alpha1", "F5", ...).
std::string_view KeyName(KeyCode key);
/// The key of that exact name, or none.
std::optional<KeyCode> KeyByName(std::string_view name);

}  // namespace zindle
