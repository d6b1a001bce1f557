#pragma once

#include <memory>

#include "platform/scene/Behaviour.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "ui/CUIContent.h"

namespace tovrin {

/// One card in the row: its picture and the canvas group that shows or hides it.
class CUIPlayedCharCardWidget : public zindle::Behaviour {
  public:
    /// The picture packaged resources are looked up under.
    static constexpr const char* kTextureFolder = "Texture/";

    zindle::Handle<zindle::ui::Image> RoleIcon;
    std::shared_ptr<CUIContent> m_uiContent;
    zindle::Handle<zindle::ui::CanvasGroup> m_CanvasGroup;

    /// Stores the content and sets the card up: the picture "Texture/<RoleIcon>" goes into
    /// RoleIcon, and RoleIcon's object gets a new drag handler with the content's row and
    /// callbacks. Without content or a RoleIcon image nothing is set up.
    void InitContent(std::shared_ptr<CUIContent> uiContent);
    /// Shows (opacity 1) or hides (opacity 0) the card through its canvas group.
    void SetState(bool state);

    std::string TypeName() const override { return "CUIPlayedCharCardWidget"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const zindle::CloneMap& map) override;

  private:
    void SetUp();
};

}  // namespace tovrin
