#pragma once
// Sizes its own rectangle to what the layout group beside it needs.

#include "platform/scene/Behaviour.h"

namespace zindle::ui {

/// With a layout group on the same object, sets this object's rectangle size along each
/// fitted axis to the group's PreferredSize (keeping the anchors); the pivot stays put, so a
/// scroll view's content with pivot (0, 1) grows to the right and down. Without a group it does
/// nothing. Canvas::ForceUpdateCanvases runs fitters children first, before the groups place
/// children.
class ContentSizeFitter : public Behaviour {
  public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    /// MinSize and PreferredSize both fit to the group's preferred size.
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    /// Fits now.
    void SetLayout();

    std::string TypeName() const override { return "ContentSizeFitter"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    /// List this fitter for the canvas update (LayoutRegistry).
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace zindle::ui
