/*
 * Brings a scrolled row to rest on a whole item. Start caches the content's rect transform, and
 * OnEndDrag, which the row's cards also call for drags they forward, reads the content's position,
 * has SnapTarget round it and starts the tween. The item width must be positive before any snap,
 * since SnapTarget divides by it.
 */
#include "ui/CFixGridRect.h"

#include <cmath>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"

namespace tovrin {

namespace {

constexpr float kSnapSeconds = 0.2f;
constexpr const char* kNoWidth = "请设置Item的宽度";

}  // namespace

void CFixGridRect::setItemWidth(float width) {
    // Written as a negated comparison so that NaN is refused along with zero and negative widths;
    // a refused value leaves the earlier width and its half in place.
    if (!(width > 0.0f)) {
        std::ostringstream message;
        message << "CFixGridRect \"" << GetName() << "\": itemWidth " << width
                << " refused: " << kNoWidth;
        zindle::Log::Error(message.str());
        return;
    }
    itemWidth = width;
    halfItemLength = itemWidth * 0.5f;
}

void CFixGridRect::ReportWidth() const {
    zindle::Log::Error(kNoWidth);
}

void CFixGridRect::Start() {
    if (!HasWidth()) ReportWidth();
    // Computed again here because itemWidth is a public field and may have been set without the
    // setter.
    halfItemLength = itemWidth * 0.5f;
    contentRectTf = content ? zindle::Handle<zindle::RectTransform>::FromRaw(
                                  dynamic_cast<zindle::RectTransform*>(&content->GetTransform()))
                            : zindle::Handle<zindle::RectTransform>{};
}

float CFixGridRect::SnapTarget(float contentX, float itemWidth) {
    const float distance = std::fabs(contentX);
    const float whole = std::trunc(distance / itemWidth);
    // The index rises only when the distance is strictly past the middle of an item. With a width
    // of 100, x = -250 gives whole = 2 and 250 < 250 fails, so the target is -200; x = -251 gives
    // 3 and -300.
    const float index = whole * itemWidth + itemWidth * 0.5f < distance ? whole + 1.0f : whole;
    return -(index * itemWidth);
}

void CFixGridRect::OnEndDrag(zindle::ui::PointerEventData& /*eventData*/) {
    if (!scorllRect || !contentRectTf) return;
    // Inertia is stopped before the position is read, otherwise the scroll view would go on moving
    // the content against the tween.
    scorllRect->StopMovement();
    currentPosX = contentRectTf->GetLocalPosition().x;
    const float normalized = scorllRect->horizontalNormalizedPosition();
    // The ends themselves, 0 and 1, still snap.
    if (normalized < 0.0f || normalized > 1.0f) return;
    // Snapping to items of no width has no meaning; the error was logged at start.
    zindle::Engine& engine = GetSceneObject().GetScene()->GetEngine();
    if (!HasWidth() || !engine.HasService<zindle::TweenSystem>()) return;
    formalPosX = SnapTarget(currentPosX, itemWidth);
    zindle::TweenSystem::Of(engine)
        .MoveLocalX(*contentRectTf, formalPosX, kSnapSeconds)
        .SetEase(zindle::Ease::OutQuad);
}

void CFixGridRect::RemapReferences(const zindle::CloneMap& map) {
    content = map.Remap(content);
    scorllRect = map.Remap(scorllRect);
    contentRectTf = map.Remap(contentRectTf);
}

}  // namespace tovrin
