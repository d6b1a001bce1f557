#pragma once

#include "platform/ui/Graphic.h"

namespace tovrin {

/// A black ring of 16 quads between radius 3 and 4.5 around the pivot, the marker placed on a
/// colour field. It ignores its rectangle's size and its colour.
class ColorNonius : public zindle::ui::Graphic {
  public:
    static constexpr float m_radius = 3.0f;
    static constexpr float m_loopWidth = 1.5f;
    static constexpr int m_smoothDegree = 16;

    std::string TypeName() const override { return "ColorNonius"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    void OnPopulateMesh(zindle::ui::VertexHelper& vertexHelper) override;
};

}  // namespace tovrin
