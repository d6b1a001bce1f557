#pragma once

#include "platform/ui/Graphic.h"

namespace tovrin {

/// Two black arrowheads pointing at each other across the pivot, the handle placed on a
/// slider: tips `distance` from the pivot, each `arrowSize` long and as wide at its base. It
/// ignores its rectangle's size and its colour.
class SliderHandler : public zindle::ui::Graphic {
  public:
    float arrowSize = 5.0f;
    float distance = 5.0f;

    void setArrowSize(float size) {
        arrowSize = size;
        SetVerticesDirty();
    }
    void setDistance(float value) {
        distance = value;
        SetVerticesDirty();
    }

    std::string TypeName() const override { return "SliderHandler"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    void OnPopulateMesh(zindle::ui::VertexHelper& vertexHelper) override;
};

}  // namespace tovrin
