#pragma once
// Base of the UI controls the pointer presses and the event system selects.

#include "platform/scene/Behaviour.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace zindle::ui {

/// A control: a press on it selects its object in the event system (when interactable) and it
/// tracks whether the pointer is over it, down on it, and whether it is selected. A control is
/// interactable when its own flag is set and no canvas group above forbids interaction.
/// Derived classes overriding a handler call the base one.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    Selectable();
    ~Selectable() override;
    Selectable(const Selectable& other);

    bool interactable() const { return interactable_; }
    void setInteractable(bool value) { interactable_ = value; }
    /// The graphic that stands for the control (for hit areas and looks); optional.
    const Handle<Graphic>& targetGraphic() const { return targetGraphic_; }
    void setTargetGraphic(Handle<Graphic> graphic) { targetGraphic_ = std::move(graphic); }

    /// interactable and allowed by the canvas groups above.
    bool IsInteractable() const;
    /// Active and enabled.
    bool IsActive() const { return IsActiveAndEnabled(); }
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return hasSelection_; }
    /// Makes this object the current event system's selected object.
    void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    std::string TypeName() const override { return "Selectable"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const CloneMap& map) override;

  protected:
    /// Forgets pointer and selection state, and gives up the selection.
    void OnDisable() override;

  private:
    bool interactable_ = true;
    Handle<Graphic> targetGraphic_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool hasSelection_ = false;
};

}  // namespace zindle::ui
