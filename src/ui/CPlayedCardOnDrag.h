#pragma once

#include "platform/scene/Behaviour.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ScrollRect.h"
#include "ui/CFixGridRect.h"
#include "ui/CUIContent.h"

namespace tovrin {

/// The drag handler on a card's picture. A drag whose first movement is mostly vertical pulls
/// the card out: a floating copy (the packaged template "Templates/RoleCard") follows the
/// finger over the nearest canvas. Any other drag, exactly diagonal included, goes to the row's
/// scroll view and, when it ends, to its snap component. The kind is decided at the drag's
/// begin and kept until its end.
class CPlayedCardOnDrag : public zindle::Behaviour,
                          public zindle::ui::IBeginDragHandler,
                          public zindle::ui::IDragHandler,
                          public zindle::ui::IEndDragHandler {
  public:
    /// The packaged template of the floating copy.
    static constexpr const char* kCopyTemplate = "Templates/RoleCard";

    bool dragOnSurfaces = true;
    zindle::Handle<zindle::ui::ScrollRect> m_ScrollRect;
    zindle::Handle<CFixGridRect> m_FixGridRect;
    zindle::Handle<zindle::SceneObject> m_DraggingCard;
    zindle::Handle<zindle::RectTransform> m_DraggingPlane;
    /// Swaps the two directions; nothing sets it.
    bool isVertical = false;
    /// The current drag pulls a card out (else it scrolls).
    bool isSelf = false;
    CUIContent::Callback m_OnBeginDragCallBack;
    CUIContent::Callback m_OnEndDragCallBack;
    CUIContent::Callback m_OnBeginScroll;
    CUIContent::Callback m_OnEndScroll;

    /// Stores the callbacks; the role is not used.
    void Init(const CLocalCharInfo& roleInfo, CUIContent::Callback beginCallBack,
              CUIContent::Callback endCallBack, CUIContent::Callback beginScroll,
              CUIContent::Callback endScroll);

    /// Whether a first movement (dx, dy) pulls a card out.
    bool PullsOut(glm::vec2 movement) const;

    void OnBeginDrag(zindle::ui::PointerEventData& eventData) override;
    void OnDrag(zindle::ui::PointerEventData& eventData) override;
    void OnEndDrag(zindle::ui::PointerEventData& eventData) override;

    std::string TypeName() const override { return "CPlayedCardOnDrag"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const zindle::CloneMap& map) override;

  private:
    /// Makes the floating copy over `canvasObject`; false (logged) when it cannot be made.
    bool MakeCopyCard(zindle::SceneObject& canvasObject);
    void SetDraggedPosition(zindle::ui::PointerEventData& eventData);
    /// Whether this drag made a floating copy (and so owes the end-drag callback).
    bool copyMade_ = false;
};

}  // namespace tovrin
