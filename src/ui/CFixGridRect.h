#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ScrollRect.h"

namespace tovrin {

/// Snaps a horizontally scrolled list to whole items when a drag on it ends. The list scrolls
/// left from x = 0; item i sits at content x = -i * itemWidth.
class CFixGridRect : public zindle::Behaviour, public zindle::ui::IEndDragHandler {
  public:
    zindle::Handle<zindle::SceneObject> content;
    zindle::Handle<zindle::ui::ScrollRect> scorllRect;
    /// Width of one item in local units of the content's parent; must be positive.
    float itemWidth = 0.0f;
    zindle::Handle<zindle::RectTransform> contentRectTf;
    /// The last snap target.
    float formalPosX = 0.0f;
    /// The content's x when the last drag ended.
    float currentPosX = 0.0f;
    float halfItemLength = 0.0f;

    /// Setting it from scene data refuses a width that is not positive (an error naming the
    /// object); such a list does not snap.
    void setItemWidth(float width);

    /// Stops the inertia and tweens the content to the nearest whole item (0.2 s, out-quad),
    /// unless the content is beyond either end (the scroll view's elasticity brings it back).
    void OnEndDrag(zindle::ui::PointerEventData& eventData) override;
    /// The snap target for a content x: a remainder of exactly half an item snaps back.
    static float SnapTarget(float contentX, float itemWidth);

    std::string TypeName() const override { return "CFixGridRect"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const zindle::CloneMap& map) override;

  protected:
    void Start() override;

  private:
    bool HasWidth() const { return itemWidth > 0.0f; }
    void ReportWidth() const;
};

}  // namespace tovrin
