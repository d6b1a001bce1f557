#pragma once

#include <optional>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/ui/ScrollRect.h"
#include "ui/CFixGridRect.h"
#include "ui/CLocalCharInfo.h"
#include "ui/CUIPlayedCharCardWidget.h"

namespace tovrin {

/// A horizontally scrolling row of role cards. At its first frame it drops the widgets it has
/// too many of, then sets up one card per roleInfo entry, ten per frame: reusing the widgets
/// of CardsList, or making new ones from the packaged template "ArchitectureMapItem" under
/// Obj_ScrollViewContent.
class CUIShowCardsPanel : public zindle::Behaviour {
  public:
    /// The packaged template of a new card.
    static constexpr const char* kCardTemplate = "ArchitectureMapItem";
    static constexpr int kCardsPerFrame = 10;

    CUIShowCardsPanel();

    std::vector<zindle::Handle<CUIPlayedCharCardWidget>> CardsList;
    std::vector<CLocalCharInfo> roleInfo;
    zindle::Handle<zindle::SceneObject> Obj_ScrollViewContent;
    zindle::Handle<zindle::ui::ScrollRect> m_ScrollRect;
    zindle::Handle<CFixGridRect> m_FixGrid;
    bool m_beginDrag = false;
    std::optional<CLocalCharInfo> m_currentDrapChar;

    std::string TypeName() const override { return "CUIShowCardsPanel"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const zindle::CloneMap& map) override;

  protected:
    void Start() override;

  private:
    zindle::Routine SetUpCards();
    void SetUpCard(std::size_t index, const CLocalCharInfo& entry);
};

}  // namespace tovrin
