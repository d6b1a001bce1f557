#pragma once
// What every UI event carries: whether a handler used it, and the event system it came from.

#include "platform/scene/Object.h"
#include "platform/scene/SceneObject.h"

#include <memory>

namespace zindle::ui {

class EventSystem;

/// Handlers receive event data by reference for the call; to keep it longer, hold
/// shared_from_this() (the event system's pointer data lives as long as the event system).
class BaseEventData : public std::enable_shared_from_this<BaseEventData> {
  public:
    explicit BaseEventData(EventSystem* eventSystem = nullptr) : eventSystem_(eventSystem) {}
    virtual ~BaseEventData() = default;

    /// Whether a handler marked the event as used (the event system clears it each frame).
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

    /// The event system that sent the event, or null for hand-made data.
    EventSystem* eventSystem() const { return eventSystem_; }
    /// The event system's selected object (empty without one).
    Handle<SceneObject> selectedObject() const;
    void setSelectedObject(const Handle<SceneObject>& object);

  private:
    EventSystem* eventSystem_;
    bool used_ = false;
};

}  // namespace zindle::ui
