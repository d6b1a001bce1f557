/*
 * Builds the card row over several frames. Start trims surplus widgets and launches SetUpCards,
 * which hands each entry to SetUpCard; that picks or clones a widget and gives it a CUIContent.
 * The drag callbacks in that content write back to the panel, recording the dragged entry and
 * hiding its card until the drag ends.
 */
#include "ui/CUIShowCardsPanel.h"

#include "platform/base/Log.h"
#include "platform/resource/Resources.h"
#include "platform/scene/Clone.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace tovrin {

namespace {

constexpr int kRoleCount = 20;

}  // namespace

CUIShowCardsPanel::CUIShowCardsPanel() {
    for (int id = 0; id < kRoleCount; ++id) roleInfo.push_back({id, "ArchitectureMapItem"});
}

void CUIShowCardsPanel::Start() {
    // Trims from the front, so with 23 widgets and 20 entries the fourth widget ends up serving
    // entry 0. Empty handles are erased too.
    while (CardsList.size() > roleInfo.size()) {
        if (CardsList.front()) zindle::Scene::DestroyNow(CardsList.front()->GetSceneObject());
        CardsList.erase(CardsList.begin());
    }
    StartRoutine(SetUpCards());
}

zindle::Routine CUIShowCardsPanel::SetUpCards() {
    // The routine works on its own copy, so changes to roleInfo between frames can't disturb the
    // loop.
    const std::vector<CLocalCharInfo> entries = roleInfo;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SetUpCard(i, entries[i]);
        // With 20 entries it pauses after indices 9 and 19.
        if ((i + 1) % kCardsPerFrame == 0) co_await zindle::NextFrame();
    }
}

void CUIShowCardsPanel::SetUpCard(std::size_t index, const CLocalCharInfo& entry) {
    zindle::Handle<CUIPlayedCharCardWidget> widget;
    if (index < CardsList.size()) {
        widget = CardsList[index];
    } else {
        auto source = zindle::Resources::Load<zindle::SceneObject>(kCardTemplate);
        zindle::Handle<zindle::SceneObject> card;
        if (source) card = zindle::Clone(*source, Obj_ScrollViewContent.Get(), false);
        if (card) widget = card->GetComponent<CUIPlayedCharCardWidget>();
        if (!widget) {
            zindle::Log::Error("有误");
            if (card) zindle::Scene::DestroyNow(*card);
            return;
        }
        card->SetName(entry.Name);
        card->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
        CardsList.push_back(widget);
    }
    // A reused slot may hold an empty handle; that entry then gets no card.
    if (!widget) return;

    auto content = std::make_shared<CUIContent>();
    content->RoleIcon = "RO_lv0";
    content->RoleInfo = entry;
    content->ScrollRectObj = m_ScrollRect;
    content->FixGridRect = m_FixGrid;
    auto panel = zindle::Handle<CUIShowCardsPanel>::FromRaw(this);
    content->BeginDrag = [panel, widget, entry] {
        if (!panel) return;
        panel->m_currentDrapChar = entry;
        panel->m_beginDrag = true;
        if (widget) widget->SetState(false);
    };
    content->EndDrag = [panel, widget] {
        if (!panel) return;
        panel->m_currentDrapChar.reset();
        panel->m_beginDrag = false;
        if (widget) widget->SetState(true);
    };
    // Empty lambdas, not unset callbacks: calling an unset std::function throws.
    content->BeginScroll = [] {};
    content->EndScroll = [] {};
    widget->InitContent(std::move(content));
}

void CUIShowCardsPanel::RemapReferences(const zindle::CloneMap& map) {
    for (auto& card : CardsList) card = map.Remap(card);
    Obj_ScrollViewContent = map.Remap(Obj_ScrollViewContent);
    m_ScrollRect = map.Remap(m_ScrollRect);
    m_FixGrid = map.Remap(m_FixGrid);
}

}  // namespace tovrin
