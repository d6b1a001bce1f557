#pragma once

#include "platform/base/Color.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Image.h"

namespace tovrin {

/// A drop target for dragged cards: it lights up while a card with a picture is over it, and
/// a drop shows the card's picture in receivingImage.
class CPlayedCardOnDrop : public zindle::Behaviour,
                          public zindle::ui::IDropHandler,
                          public zindle::ui::IPointerEnterHandler,
                          public zindle::ui::IPointerExitHandler {
  public:
    zindle::Handle<zindle::ui::Image> containerImage;
    zindle::Handle<zindle::ui::Image> receivingImage;
    zindle::Color normalColor = zindle::Color::White();
    zindle::Color highlightColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    /// The target's area, from its parent's name; nothing reads it.
    int drapAreaIndex = 0;

    void OnDrop(zindle::ui::PointerEventData& eventData) override;
    void OnPointerEnter(zindle::ui::PointerEventData& eventData) override;
    void OnPointerExit(zindle::ui::PointerEventData& eventData) override;

    std::string TypeName() const override { return "CPlayedCardOnDrop"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const zindle::CloneMap& map) override;

  protected:
    void OnEnable() override;
    void Start() override;
};

}  // namespace tovrin
