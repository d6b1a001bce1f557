#pragma once
// An image warped between two cubic Bézier edges, for pictures that bend (a fish's tail).

#include "platform/ui/Image.h"

#include <glm/vec2.hpp>

#include <vector>

namespace zindle::ui {

/// Draws its sprite (see Image) between a lower and an upper cubic Bézier edge. Each edge has
/// four control points given as ratios of the rectangle: (0, 0) its bottom left corner, (1, 1)
/// its top right. Along x the texture follows the curve parameter; across, each column runs
/// straight from the lower edge to the upper one. At rest the edges are the rectangle's bottom
/// and top sides, and the picture looks like a plain image. The picture is cut into
/// `horizontalSegments` × `verticalSegments` cells, fine enough that a bent edge looks smooth.
/// Image's type, fill and preserveAspect settings do not apply.
class CurvedImage : public Image {
  public:
    static constexpr std::size_t kPointCount = 4;
    /// Segment counts are held to 1 … this, which keeps a mistyped count from a scene file
    /// from building a huge mesh.
    static constexpr int kMaxSegments = 256;

    CurvedImage();

    /// The four control points of each edge, in order from the left end to the right end.
    const std::vector<glm::vec2>& lowerPoints() const { return lower_; }
    const std::vector<glm::vec2>& upperPoints() const { return upper_; }
    /// Throws std::invalid_argument unless exactly four points are given.
    void setLowerPoints(std::vector<glm::vec2> points);
    void setUpperPoints(std::vector<glm::vec2> points);
    /// One control point (0 … 3); other indices throw std::out_of_range.
    void SetLowerPoint(int index, glm::vec2 ratio);
    void SetUpperPoint(int index, glm::vec2 ratio);
    glm::vec2 GetLowerPoint(int index) const;
    glm::vec2 GetUpperPoint(int index) const;

    /// Cells along the edges (32 by default) and across (2 by default), held to 1 … kMaxSegments.
    int horizontalSegments() const { return horizontalSegments_; }
    void setHorizontalSegments(int segments);
    int verticalSegments() const { return verticalSegments_; }
    void setVerticalSegments(int segments);

    /// The point of a cubic Bézier curve at parameter t (0 … 1).
    static glm::vec2 Bezier(const std::vector<glm::vec2>& points, float t);

    std::string TypeName() const override { return "CurvedImage"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    void OnPopulateMesh(VertexHelper& vertexHelper) override;

  private:
    static std::size_t PointIndex(int index);
    static void CheckCount(const std::vector<glm::vec2>& points);

    std::vector<glm::vec2> lower_;
    std::vector<glm::vec2> upper_;
    int horizontalSegments_ = 32;
    int verticalSegments_ = 2;
};

}  // namespace zindle::ui
