#pragma once

#include <glm/vec3.hpp>

#include "platform/ui/Image.h"

namespace tovrin {

/// An image whose corners are shifted: after the ordinary image mesh is built, vertex 0
/// (bottom left) moves by offsetLeftButtom, 1 (top left) by offsetLeftTop, 2 (top right) by
/// offsetRightTop, and 3 and every later vertex by offsetRightButtom.
class UISkewImage : public zindle::ui::Image {
  public:
    glm::vec3 OffsetLeftButtom() const { return offsetLeftButtom; }
    void SetOffsetLeftButtom(glm::vec3 offset) { Set(offsetLeftButtom, offset); }
    glm::vec3 OffsetRightButtom() const { return offsetRightButtom; }
    void SetOffsetRightButtom(glm::vec3 offset) { Set(offsetRightButtom, offset); }
    glm::vec3 OffsetLeftTop() const { return offsetLeftTop; }
    void SetOffsetLeftTop(glm::vec3 offset) { Set(offsetLeftTop, offset); }
    glm::vec3 OffsetRightTop() const { return offsetRightTop; }
    void SetOffsetRightTop(glm::vec3 offset) { Set(offsetRightTop, offset); }

    std::string TypeName() const override { return "UISkewImage"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    void OnPopulateMesh(zindle::ui::VertexHelper& vertexHelper) override;

  private:
    void Set(glm::vec3& field, glm::vec3 value) {
        field = value;
        SetVerticesDirty();
    }

    glm::vec3 offsetLeftButtom{0.0f};
    glm::vec3 offsetRightButtom{0.0f};
    glm::vec3 offsetLeftTop{0.0f};
    glm::vec3 offsetRightTop{0.0f};
};

}  // namespace tovrin
