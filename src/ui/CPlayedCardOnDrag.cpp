/*
 * Decides at the start of a drag whether a card is pulled out or its row is scrolled, and routes
 * the rest of the drag by isSelf. For a pull, MakeCopyCard builds the floating copy,
 * SetDraggedPosition moves it with the pointer and OnEndDrag destroys it. For a scroll, each event
 * is passed to the scroll view, and the end also to the snap component. Init's callbacks may be
 * empty.
 */
#include "ui/CPlayedCardOnDrag.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/resource/Resources.h"
#include "platform/scene/Clone.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransformUtility.h"
#include "ui/CIgnoreRayCast.h"
#include "ui/CUIPlayedCharCardWidget.h"

namespace tovrin {

namespace {

void Run(const CUIContent::Callback& callback) {
    if (callback) callback();
}

zindle::RectTransform* RectOf(zindle::SceneObject& object) {
    return dynamic_cast<zindle::RectTransform*>(&object.GetTransform());
}

}  // namespace

void CPlayedCardOnDrag::Init(const CLocalCharInfo& /*roleInfo*/, CUIContent::Callback beginCallBack,
                             CUIContent::Callback endCallBack, CUIContent::Callback beginScroll,
                             CUIContent::Callback endScroll) {
    m_OnBeginDragCallBack = std::move(beginCallBack);
    m_OnEndDragCallBack = std::move(endCallBack);
    m_OnBeginScroll = std::move(beginScroll);
    m_OnEndScroll = std::move(endScroll);
}

// Only magnitudes count, so up and down are alike: (3, -10) gives 3 < 10 and pulls out, while (5,
// 5) fails both strict comparisons and scrolls.
bool CPlayedCardOnDrag::PullsOut(glm::vec2 movement) const {
    const float dx = std::fabs(movement.x);
    const float dy = std::fabs(movement.y);
    return isVertical ? dx > dy : dx < dy;
}

void CPlayedCardOnDrag::OnBeginDrag(zindle::ui::PointerEventData& eventData) {
    const zindle::Input& input = zindle::Input::Current();
    const glm::vec2 movement =
        input.touchCount() > 0 ? input.GetTouch(0).deltaPosition : eventData.delta;
    copyMade_ = false;
    if (PullsOut(movement)) {
        // Set before the steps that can fail, so a drag whose copy cannot be made still counts as
        // a pull: it does not turn into a scroll halfway, and its end runs no callback because
        // copyMade_ stays false.
        isSelf = true;
        auto canvas = GetSceneObject().GetComponentInParent<zindle::ui::Canvas>();
        if (!canvas) return;
        if (!MakeCopyCard(canvas->GetSceneObject())) return;
        copyMade_ = true;
        zindle::RectTransform* plane =
            dragOnSurfaces ? RectOf(GetSceneObject()) : RectOf(canvas->GetSceneObject());
        m_DraggingPlane = zindle::Handle<zindle::RectTransform>::FromRaw(plane);
        // The copy is placed under the pointer before the begin callback runs, so the callback
        // finds it already in position.
        SetDraggedPosition(eventData);
        Run(m_OnBeginDragCallBack);
    } else {
        isSelf = false;
        if (m_ScrollRect) m_ScrollRect->OnBeginDrag(eventData);
    }
    // Both kinds of drag reach this call; only a pull that failed to make its copy has returned
    // earlier.
    Run(m_OnBeginScroll);
}

bool CPlayedCardOnDrag::MakeCopyCard(zindle::SceneObject& canvasObject) {
    auto source = zindle::Resources::Load<zindle::SceneObject>(kCopyTemplate);
    if (!source) {
        zindle::Log::Error(std::string("CPlayedCardOnDrag: no template \"") + kCopyTemplate +
                           "\"; the card is not dragged");
        return false;
    }
    auto copy = zindle::Clone(*source, &canvasObject, false);
    auto widget = copy->GetComponent<CUIPlayedCharCardWidget>();
    if (!widget) {
        zindle::Log::Error(std::string("CPlayedCardOnDrag: \"") + kCopyTemplate +
                           "\" has no CUIPlayedCharCardWidget; the card is not dragged");
        // The clone is already on the canvas at this point, so it is removed before giving up;
        // m_DraggingCard is set only on success.
        zindle::Scene::DestroyNow(*copy);
        return false;
    }
    copy->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    copy->GetTransform().SetAsLastSibling();
    // The copy sits under the pointer as the last sibling, so without this filter it would take
    // the hit tests meant for the drop areas below it.
    copy->AddComponent<CIgnoreRayCast>();
    auto content = std::make_shared<CUIContent>();
    content->RoleIcon = "RO_lv0";
    widget->InitContent(std::move(content));
    m_DraggingCard = copy;
    return true;
}

void CPlayedCardOnDrag::SetDraggedPosition(zindle::ui::PointerEventData& eventData) {
    if (!m_DraggingCard) return;
    // The plane follows the object under the pointer; over nothing, or over an object without a
    // rect transform, the last plane stays in use.
    if (dragOnSurfaces && eventData.pointerEnter) {
        if (auto* over = RectOf(*eventData.pointerEnter))
            m_DraggingPlane = zindle::Handle<zindle::RectTransform>::FromRaw(over);
    }
    if (!m_DraggingPlane) return;
    glm::vec3 world{0.0f};
    // When the pointer's ray misses the plane, the card keeps its previous position and rotation.
    if (zindle::ui::RectTransformUtility::ScreenPointToWorldPointInRectangle(
            *m_DraggingPlane, eventData.position, eventData.pressEventCamera(), world)) {
        zindle::Transform& transform = m_DraggingCard->GetTransform();
        transform.SetPosition(world);
        transform.SetRotation(m_DraggingPlane->GetRotation());
    }
}

void CPlayedCardOnDrag::OnDrag(zindle::ui::PointerEventData& eventData) {
    if (isSelf) {
        SetDraggedPosition(eventData);
    } else if (m_ScrollRect) {
        m_ScrollRect->OnDrag(eventData);
    }
}

void CPlayedCardOnDrag::OnEndDrag(zindle::ui::PointerEventData& eventData) {
    if (isSelf) {
        if (m_DraggingCard) m_DraggingCard->GetScene()->Destroy(*m_DraggingCard);
        m_DraggingCard = {};
        // The handle is already cleared here, so the callback sees no dragged card, and it runs
        // only for a drag that made one.
        if (copyMade_) Run(m_OnEndDragCallBack);
        copyMade_ = false;
        return;
    }
    // The scroll view ends its drag first, so the snap that follows can stop the inertia this
    // leaves behind.
    if (m_ScrollRect) m_ScrollRect->OnEndDrag(eventData);
    if (m_FixGridRect) m_FixGridRect->OnEndDrag(eventData);
}

void CPlayedCardOnDrag::RemapReferences(const zindle::CloneMap& map) {
    m_ScrollRect = map.Remap(m_ScrollRect);
    m_FixGridRect = map.Remap(m_FixGridRect);
    // The floating card belongs to the source's drag; a clone that kept the handle could move or
    // destroy it.
    m_DraggingCard = {};
    m_DraggingPlane = {};
}

}  // namespace tovrin
