#pragma once
// A push button: a click on it calls its listeners.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace zindle::ui {

/// A click (press and release on the button with no drag between, left button) calls the
/// onClick listeners, if the button is active and interactable.
class Button : public Selectable, public IPointerClickHandler {
  public:
    using ButtonClickedEvent = UiEvent<>;

    ButtonClickedEvent& onClick() { return onClick_; }

    /// Calls the listeners as a click would (when active and interactable).
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;

    std::string TypeName() const override { return "Button"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }

  private:
    ButtonClickedEvent onClick_;
};

}  // namespace zindle::ui
