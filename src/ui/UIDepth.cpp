/*
 * Applies `order` once, at Start, so changing the field afterwards moves nothing by itself. The UI
 * branch returns early and leaves the renderers alone.
 */
#include "ui/UIDepth.h"

#include "platform/graphics/ObjectRenderer.h"
#include "platform/ui/Canvas.h"

namespace tovrin {

void UIDepth::Start() {
    if (isUI) {
        auto canvas = GetComponent<zindle::ui::Canvas>();
        if (!canvas) canvas = GetSceneObject().AddComponent<zindle::ui::Canvas>();
        canvas->setOverrideSorting(true);
        canvas->setSortingOrder(order);
        return;
    }
    for (auto& renderer : GetSceneObject().GetComponentsInChildren<zindle::ObjectRenderer>())
        renderer->setSortingOrder(order);
}

}  // namespace tovrin
