#pragma once
// Where content sits in a box: nine positions, rows from the top.

namespace zindle::ui {

/// The value v gives the column v % 3 (left, centre, right) and the row v / 3 (upper, middle,
/// lower).
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

}  // namespace zindle::ui
