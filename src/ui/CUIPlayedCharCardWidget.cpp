/*
 * Fills one card from a CUIContent: InitContent stores the content, and SetUp turns it into a
 * sprite and a drag handler on the picture's object, passing the row and callbacks through to that
 * handler. SetState changes opacity alone, so a hidden card's object stays active.
 */
#include "ui/CUIPlayedCharCardWidget.h"

#include "platform/base/Log.h"
#include "platform/graphics/Sprite.h"
#include "platform/resource/Resources.h"
#include "platform/scene/CloneMap.h"
#include "ui/CPlayedCardOnDrag.h"

namespace tovrin {

void CUIPlayedCharCardWidget::InitContent(std::shared_ptr<CUIContent> uiContent) {
    m_uiContent = std::move(uiContent);
    SetUp();
}

void CUIPlayedCharCardWidget::SetState(bool state) {
    if (m_CanvasGroup) m_CanvasGroup->setAlpha(state ? 1.0f : 0.0f);
}

void CUIPlayedCharCardWidget::SetUp() {
    if (!m_uiContent || !RoleIcon) return;
    const std::string path = kTextureFolder + m_uiContent->RoleIcon;
    auto sprite = zindle::Resources::Load<zindle::Sprite>(path);
    if (!sprite) zindle::Log::Warning("CUIPlayedCharCardWidget: no picture \"" + path + "\"");
    // Runs even when the load failed: the warning is logged, the image gets a null sprite, and the
    // drag handler is still added below.
    RoleIcon->setSprite(std::move(sprite));
    auto drag = RoleIcon->GetSceneObject().AddComponent<CPlayedCardOnDrag>();
    drag->dragOnSurfaces = true;
    drag->m_ScrollRect = m_uiContent->ScrollRectObj;
    drag->m_FixGridRect = m_uiContent->FixGridRect;
    drag->Init(m_uiContent->RoleInfo, m_uiContent->BeginDrag, m_uiContent->EndDrag,
               m_uiContent->BeginScroll, m_uiContent->EndScroll);
}

void CUIPlayedCharCardWidget::RemapReferences(const zindle::CloneMap& map) {
    RoleIcon = map.Remap(RoleIcon);
    m_CanvasGroup = map.Remap(m_CanvasGroup);
}

}  // namespace tovrin
