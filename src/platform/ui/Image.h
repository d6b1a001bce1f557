#pragma once
// A picture in a rectangle; a filled image shows only a fraction of it (a progress bar).

#include <algorithm>

#include "platform/ui/Graphic.h"

namespace zindle::ui {

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Type type() const { return type_; }
    void setType(Type type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    /// The shown fraction of a filled image, always within 0 … 1.
    float fillAmount() const { return fillAmount_; }
    /// Clamps to 0 … 1; a value that is not a number counts as 0.
    void setFillAmount(float amount) {
        fillAmount_ = amount == amount ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    }

    std::string TypeName() const override { return "Image"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }

  private:
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
};

}  // namespace zindle::ui
