#include "ui/SZUIRenderQueue.h"

#include "platform/graphics/ObjectRenderer.h"

namespace tovrin {

void SZUIRenderQueue::Apply() {
    if (!IsEnabled()) return;
    if (auto renderer = GetComponent<zindle::ObjectRenderer>()) {
        if (const auto& material = renderer->sharedMaterial())
            material->setRenderQueue(renderQueue);
    }
    // The game is always running here: there is no editor that applies it outside play.
    if (runOnlyOnce) SetEnabled(false);
}

}  // namespace tovrin
