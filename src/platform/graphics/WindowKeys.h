#pragma once
// The window system's key codes as the engine's keys.

#include "platform/system/KeyCode.h"

#include <optional>

namespace zindle {

/// The key of a window system key code (the symbol of a key event), or none for a key the
/// engine does not name. The back button of a phone counts as Escape.
std::optional<KeyCode> KeyFromWindow(int keycode);

}  // namespace zindle
