/*
 * Lets an effect find the graphic beside it and mark its vertices dirty; without one, or while
 * detached, nothing happens.
 */
#include "platform/ui/BaseMeshEffect.h"

#include "platform/ui/Graphic.h"

namespace zindle::ui {

Graphic* BaseMeshEffect::graphic() const {
    if (!IsAttached()) return nullptr;
    return GetSceneObject().GetComponent<Graphic>().Get();
}

void BaseMeshEffect::MarkGraphicDirty() const {
    if (Graphic* target = graphic()) target->SetVerticesDirty();
}

}  // namespace zindle::ui
