#pragma once
// Colours written as text: HTML notation ("#rgb", "#rgba", "#rrggbb", "#rrggbbaa") or a colour
// name ("red", "white", ...).

#include <optional>
#include <string_view>

#include "platform/base/Color.h"

namespace zindle {

struct ColorUtility {
    /// The colour the text names, or nothing when it does not parse. Hexadecimal digits may be
    /// of either case; alpha is 1 when the text gives none. Names are matched ignoring case.
    static std::optional<Color> TryParseHtmlString(std::string_view text);
    /// TryParseHtmlString, with a text that does not parse giving (0, 0, 0, 0).
    static Color ParseOrClear(std::string_view text);
};

}  // namespace zindle
