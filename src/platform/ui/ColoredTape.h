#pragma once
// A vertical gradient through a list of colours over a graphic's rectangle.

#include <vector>

#include "platform/ui/Graphic.h"

namespace zindle::ui {

/// Spreads its colours evenly from the rectangle's top edge (the first colour) to its bottom
/// edge (the last), one band of two triangles between each pair of neighbours, every vertex
/// tinted by the graphic's colour. One colour fills the rectangle flat; none draws nothing.
class ColoredTape : public Graphic {
  public:
    const std::vector<Color>& colors() const { return colors_; }
    /// Replaces the whole list and redraws.
    void setColors(std::vector<Color> colors);

    std::string TypeName() const override { return "ColoredTape"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    void OnPopulateMesh(VertexHelper& vertexHelper) override;

  private:
    std::vector<Color> colors_;
};

}  // namespace zindle::ui
