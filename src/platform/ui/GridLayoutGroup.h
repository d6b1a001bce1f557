#pragma once
// Children in a grid of equal cells.

#include "platform/ui/LayoutGroup.h"

namespace zindle::ui {

/// Every child becomes one cell of cellSize, cells `spacing` apart. Cells fill along startAxis
/// first (rows when Horizontal), starting from startCorner; the whole grid is aligned in the
/// padded rectangle by childAlignment. The number of columns (rows) comes from the constraint:
/// Flexible fits as many as the rectangle holds (at least one), FixedColumnCount and
/// FixedRowCount take constraintCount (at least 1).
class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    /// Flexible: as close to square as the child count allows; fixed: the constrained count
    /// and as many of the other as the children need.
    glm::vec2 PreferredSize() const override;

    std::string TypeName() const override { return "GridLayoutGroup"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }

  private:
    /// Columns and rows for `count` children in the current rectangle.
    glm::ivec2 CellCounts(int count) const;
};

}  // namespace zindle::ui
