/*
 * Places children in equal cells by their index alone, whatever size they had before. SetLayout
 * gets columns and rows from CellCounts, trims them to the grid the children really occupy, aligns
 * that block and then writes both axes of each child. PreferredSize counts cells separately and
 * does not look at the current rectangle, so the size asked for does not depend on the size given.
 */
#include "platform/ui/GridLayoutGroup.h"

#include "platform/scene/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace zindle::ui {

namespace {

// Integer division rounded up, for a non-negative a and a positive b: 7 children in lines of 3
// give (7 + 3 - 1) / 3 = 3 lines.
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

/// How many cells of `cell` with `gap` between them fit in `room` (at least 1).
int CellsThatFit(float room, float cell, float gap) {
    // Keeps a zero or negative step out of the division below.
    if (cell + gap <= 0.0f) return 1;
    // n cells have only n - 1 gaps, so one gap is added to the room first. Room 320, cell 100 and
    // gap 10 give 330.001 / 110, hence 3 cells; the small addition keeps rounding from losing a
    // cell that fits exactly.
    return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
}

}  // namespace

glm::ivec2 GridLayoutGroup::CellCounts(int count) const {
    int fixed = std::max(1, constraintCount);
    glm::vec2 room = RectSize() - glm::vec2(TotalPadding(0), TotalPadding(1));
    int columns = 1;
    int rows = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = fixed;
            rows = CeilDiv(std::max(count, 1), columns);
            break;
        case Constraint::FixedRowCount:
            rows = fixed;
            columns = CeilDiv(std::max(count, 1), rows);
            break;
        case Constraint::Flexible:
            columns = CellsThatFit(room.x, cellSize.x, spacing.x);
            rows = CellsThatFit(room.y, cellSize.y, spacing.y);
            break;
    }
    return {columns, rows};
}

void GridLayoutGroup::SetLayout() {
    auto children = rectChildren();
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    glm::ivec2 cells = CellCounts(count);
    // Cells along the filling axis, and how many lines of them the children take.
    int alongFirst = startAxis == Axis::Horizontal ? cells.x : cells.y;
    // With 2 children and room for 5 columns the line is 2 cells long, so alignment works on the
    // occupied width and not on empty cells.
    alongFirst = std::clamp(alongFirst, 1, count);
    int lines = CeilDiv(count, alongFirst);
    glm::ivec2 used = startAxis == Axis::Horizontal ? glm::ivec2(alongFirst, lines)
                                                    : glm::ivec2(lines, alongFirst);
    glm::vec2 required = glm::vec2(used) * cellSize + glm::vec2(used - 1) * spacing;
    glm::vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    for (int i = 0; i < count; ++i) {
        // With 3 cells to a line, child 5 lands at column 2, row 1 when filling horizontally, and
        // at column 1, row 2 when filling vertically.
        glm::ivec2 cell = startAxis == Axis::Horizontal
                              ? glm::ivec2(i % alongFirst, i / alongFirst)
                              : glm::ivec2(i / alongFirst, i % alongFirst);
        // Mirrors within the occupied grid: of 3 columns, column 2 becomes 0. An incomplete last
        // row therefore leaves its empty cells on the left.
        if (fromRight) cell.x = used.x - 1 - cell.x;
        if (fromBottom) cell.y = used.y - 1 - cell.y;
        glm::vec2 position = start + glm::vec2(cell) * (cellSize + spacing);
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 0, position.x, cellSize.x);
        SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 1, position.y, cellSize.y);
    }
}

glm::vec2 GridLayoutGroup::PreferredSize() const {
    // An empty group still asks for one cell plus padding.
    int count = std::max(1, static_cast<int>(rectChildren().size()));
    int fixed = std::max(1, constraintCount);
    glm::ivec2 cells{1, 1};
    switch (constraint) {
        case Constraint::FixedColumnCount:
            cells = {fixed, CeilDiv(count, fixed)};
            break;
        case Constraint::FixedRowCount:
            cells = {CeilDiv(count, fixed), fixed};
            break;
        case Constraint::Flexible: {
            // 5 children give a side of 3 and then 2 rows, so the grid may be wider than it is
            // tall.
            int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
            cells = {side, CeilDiv(count, side)};
            break;
        }
    }
    glm::vec2 size = glm::vec2(cells) * cellSize + glm::vec2(cells - 1) * spacing;
    return size + glm::vec2(TotalPadding(0), TotalPadding(1));
}

}  // namespace zindle::ui
