/*
 * Filters pointer hits by casting the object's transform to RectTransform and leaving the plane
 * intersection and border test to RectTransformUtility, camera included.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/scene/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace zindle::ui {

bool RectMask2D::IsRaycastLocationValid(glm::vec2 screenPoint, const Camera* eventCamera) {
    auto* rect = dynamic_cast<const RectTransform*>(&GetTransform());
    if (rect == nullptr) return true;
    return RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

}  // namespace zindle::ui
