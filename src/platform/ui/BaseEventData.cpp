/*
 * Reads and changes the selection through the event system that sent the event; without one,
 * reading gives an empty handle and setting does nothing.
 */
#include "platform/ui/BaseEventData.h"

#include "platform/ui/EventSystem.h"

namespace zindle::ui {

Handle<SceneObject> BaseEventData::selectedObject() const {
    return eventSystem_ != nullptr ? eventSystem_->currentSelectedGameObject()
                                   : Handle<SceneObject>{};
}

void BaseEventData::setSelectedObject(const Handle<SceneObject>& object) {
    if (eventSystem_ != nullptr) eventSystem_->SetSelectedGameObject(object, this);
}

}  // namespace zindle::ui
