#pragma once

#include <vector>

#include "platform/base/Gradient.h"
#include "platform/ui/BaseMeshEffect.h"
#include "platform/ui/UIVertex.h"

namespace tovrin {

/// Colours the vertices of its object's graphic along `gradient`: position 0 at the lowest
/// vertex and 1 at the highest (Vertical), or leftmost and rightmost (Horizontal), shifted back
/// by Offset. The vertex colours replace the graphic's own colour. A mesh without extent along
/// the axis takes the gradient's colour at 0.
class UIGradient : public zindle::ui::BaseMeshEffect {
  public:
    enum class Type { Vertical = 0, Horizontal = 1 };

    Type GradientType = Type::Vertical;
    float Offset = 0.0f;
    zindle::Gradient gradient;
    std::vector<zindle::ui::UIVertex> vertexList;

    void ModifyMesh(zindle::ui::VertexHelper& vertexHelper) override;

    std::string TypeName() const override { return "UIGradient"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
};

}  // namespace tovrin
