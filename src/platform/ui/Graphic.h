#pragma once
// Base of everything the UI draws: a colour and whether pointer ray casts may hit it.

#include <glm/vec4.hpp>

#include "platform/Behaviour.h"
#include "platform/Color.h"
#include "platform/IColorTarget.h"

namespace zindle::ui {

class Graphic : public Behaviour, public IColorTarget {
  public:
    const Color& color() const { return color_; }
    void setColor(const Color& color) { color_ = color; }
    /// Whether pointer ray casts may hit this graphic.
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool target) { raycastTarget_ = target; }

    glm::vec4 GetTweenColor() const override { return {color_.r, color_.g, color_.b, color_.a}; }
    void SetTweenColor(const glm::vec4& c) override { color_ = {c.r, c.g, c.b, c.a}; }

  private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace zindle::ui
