/*
 * Each frame, Process finds the top-most graphic under the pointer and turns button changes and
 * movement into calls on handler objects. One PointerEventData lives across frames and carries the
 * state between the steps: the pressed object, the drag target, the entered object and the hovered
 * list. Press fills in the press and drag fields, drag consumes them, and release or cancel clears
 * them. Targets are kept as handles, because a handler may destroy objects between two steps.
 */
#include "platform/ui/EventSystem.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/system/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/UiDrawOrder.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace zindle::ui {

namespace {

/// Presses of one object closer together than this count as a multi-click.
constexpr double kMultiClickSeconds = 0.3;

SceneObject* ParentObject(const SceneObject& object) {
    Transform* parent = object.GetTransform().ParentPtr();
    return parent != nullptr ? &parent->GetSceneObject() : nullptr;
}

/// The nearest object that is `a` or above it and also `b` or above it.
SceneObject* CommonRoot(SceneObject* a, SceneObject* b) {
    // The outer walk climbs from a, so the first match is the nearest shared object. The result is
    // null when either side is null or the two have no common ancestor.
    for (SceneObject* x = a; x != nullptr; x = ParentObject(*x))
        for (SceneObject* y = b; y != nullptr; y = ParentObject(*y))
            if (x == y) return x;
    return nullptr;
}

}  // namespace

EventSystem& EventSystem::Install(Engine& engine) {
    if (engine.HasService<EventSystem>()) return engine.Service<EventSystem>();
    Input& input = Input::Install(engine);
    engine.SetService(std::make_unique<EventSystem>(engine, input));
    EventSystem& system = engine.Service<EventSystem>();
    // The hook holds a reference to the service, so the service must stay installed for as long as
    // the hook can run.
    engine.AddHook(FramePhase::Input, [&system] { system.Process(); });
    return system;
}

EventSystem* EventSystem::current() {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& engine = Engine::Current();
    return engine.HasService<EventSystem>() ? &engine.Service<EventSystem>() : nullptr;
}

EventSystem::EventSystem(Engine& engine, Input& input)
    : engine_(engine), input_(input), pointer_(std::make_shared<PointerEventData>(this)) {}

void EventSystem::SetSelectedGameObject(const Handle<SceneObject>& object,
                                        BaseEventData* eventData) {
    if (selecting_) {
        Log::Error("EventSystem: attempt to select " +
                   (object ? "\"" + object->GetName() + "\"" : std::string("nothing")) +
                   " while already selecting an object");
        return;
    }
    if (object == selected_) return;
    selecting_ = true;
    // Clears the flag on every way out, including an exception from a handler; otherwise all later
    // selections would be refused.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{selecting_};
    BaseEventData fallback(this);
    BaseEventData& data = eventData != nullptr ? *eventData : fallback;
    // The selection changes before either event goes out, so both handlers already see the new
    // one; the copy keeps the old object reachable for its deselect.
    Handle<SceneObject> previous = selected_;
    selected_ = object;
    ExecuteEvents::Execute(previous, data, EventKind::Deselect);
    ExecuteEvents::Execute(object, data, EventKind::Select);
}

void EventSystem::RaycastAll(const PointerEventData& eventData,
                             std::vector<RaycastResult>& results) const {
    results.clear();
    Canvas::ForceUpdateCanvases(engine_.GetScene());
    auto items = CollectRaycastTargets(engine_.GetScene());
    // Items come in drawing order, so walking backwards yields the top-most first. The test
    // decrements after comparing, which lets an unsigned index stop cleanly at 0.
    for (std::size_t i = items.size(); i-- > 0;) {
        const DrawnGraphic& item = items[i];
        Graphic* graphic = item.graphic.Get();
        if (graphic == nullptr || !graphic->raycastTarget()) continue;
        Camera* camera = item.camera.Get();
        if (!graphic->Raycast(eventData.position, camera)) continue;
        RaycastResult hit;
        hit.gameObject = graphic->GetSceneObjectHandle();
        hit.graphic = item.graphic;
        hit.canvas = item.canvas;
        hit.eventCamera = item.camera;
        hit.screenPosition = eventData.position;
        RectTransformUtility::ScreenPointToWorldPointInRectangle(
            *graphic->rectTransform(), eventData.position, camera, hit.worldPosition);
        // Depth along the camera's view direction, not straight-line distance: a hit 4 units ahead
        // and 3 to the side gets 4, not 5.
        if (camera != nullptr)
            hit.distance = glm::dot(hit.worldPosition - camera->GetTransform().GetPosition(),
                                    camera->Forward());
        hit.sortingOrder = item.canvas ? item.canvas->sortingOrder() : 0;
        hit.depth = item.depth;
        hit.index = static_cast<int>(results.size());
        results.push_back(std::move(hit));
    }
}

void EventSystem::Process() {
    if (!sendEvents_) return;
    PointerEventData& data = *pointer_;
    data.Reset();
    glm::vec2 position = input_.mousePosition();
    // data.position still holds the previous value here, so it must be read before being
    // overwritten. The first run has nothing to compare with and reports no movement.
    data.delta = hadPosition_ ? position - data.position : glm::vec2(0.0f);
    data.position = position;
    hadPosition_ = true;

    data.pointerCurrentRaycast.Clear();
    if (input_.pointerPresent()) {
        std::vector<RaycastResult> results;
        RaycastAll(data, results);
        if (!results.empty()) data.pointerCurrentRaycast = results.front();
    }
    // Held as a handle: any handler below may destroy it.
    Handle<SceneObject> current = data.pointerCurrentRaycast.gameObject;

    bool down = input_.GetMouseButtonDown(0);
    bool up = input_.GetMouseButtonUp(0);
    bool held = input_.GetMouseButton(0);
    bool canceled = input_.GetMouseButtonCanceled(0);
    auto release = [&] {
        if (canceled) {
            ProcessCancel();
        } else {
            ProcessRelease(current);
        }
    };
    // All three flags mean the old press ended and a new one is still held, so the release must
    // come first. Down and up without held is a quick tap, handled below in the opposite order.
    if (down && up && held) {
        // Released, then pressed again since the previous frame.
        release();
        ProcessPress(current);
    } else {
        if (down) ProcessPress(current);
        if (up) release();
    }

    // A lifted finger hovers over nothing, so everything is exited. On other devices an absent
    // pointer leaves the hover state as it was.
    if (input_.isTouchScreen() && !held) {
        HandlePointerExitAndEnter({});
    } else if (input_.pointerPresent()) {
        HandlePointerExitAndEnter(current);
    }
    if (held) ProcessDrag();
}

// Keeps the selection only when the nearest select handler at or above the pressed object is the
// selected object itself. It only ever clears; picking a new selection is left to the handlers.
void EventSystem::DeselectIfSelectionChanged(const Handle<SceneObject>& current) {
    Handle<SceneObject> selectHandler =
        ExecuteEvents::GetEventHandler(EventKind::Select, current.Get());
    if (selectHandler != selected_) SetSelectedGameObject({}, pointer_.get());
}

void EventSystem::ProcessPress(const Handle<SceneObject>& current) {
    PointerEventData& data = *pointer_;
    // A press whose release never showed (released and pressed again within a frame after a
    // cancel) still ends before the new one begins.
    if (data.pointerPress || data.pointerDrag) ProcessCancel();
    data.eligibleForClick = true;
    data.delta = glm::vec2(0.0f);
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    DeselectIfSelectionChanged(current);
    // Brings enter and exit up to date first, so an object has been entered before it gets pointer
    // down.
    if (data.pointerEnter != current) HandlePointerExitAndEnter(current);

    Handle<SceneObject> pressed =
        ExecuteEvents::ExecuteHierarchy(current.Get(), data, EventKind::PointerDown);
    // An object that handles only clicks still has to become the pressed object, or the release
    // would find nothing to click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler(EventKind::PointerClick, current.Get());

    // Unscaled time keeps the window independent of the game's time scale. Each press is measured
    // from the one before: presses of one object at 1.0, 1.2 and 1.4 seconds count 1, 2 and 3,
    // although the whole run exceeds 0.3.
    double now = engine_.GetTime().unscaledTime();
    if (pressed && pressed == data.lastPress && now - data.clickTime < kMultiClickSeconds) {
        ++data.clickCount;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = current;

    // Looked up separately from the pressed object, so the two may differ, as with a button inside
    // a scrolling area.
    data.pointerDrag = ExecuteEvents::GetEventHandler(EventKind::Drag, current.Get());
    if (data.pointerDrag)
        ExecuteEvents::Execute(data.pointerDrag, data, EventKind::InitializePotentialDrag);
}

// Order matters: pointer up, then click or drop, then end drag. The drag target and the dragging
// flag are cleared last, so drop and end drag handlers can still read them.
void EventSystem::ProcessRelease(const Handle<SceneObject>& current) {
    PointerEventData& data = *pointer_;
    ExecuteEvents::Execute(data.pointerPress, data, EventKind::PointerUp);
    Handle<SceneObject> clickHandler =
        ExecuteEvents::GetEventHandler(EventKind::PointerClick, current.Get());
    bool dragged = data.pointerDrag && data.dragging;
    if (data.pointerPress && data.pointerPress == clickHandler && data.eligibleForClick) {
        ExecuteEvents::Execute(data.pointerPress, data, EventKind::PointerClick);
    } else if (dragged) {
        ExecuteEvents::ExecuteHierarchy(current.Get(), data, EventKind::Drop);
    }
    data.eligibleForClick = false;
    if (data.pointerPress) data.lastPress = data.pointerPress;
    data.pointerPress = {};
    data.rawPointerPress = {};
    if (dragged) ExecuteEvents::Execute(data.pointerDrag, data, EventKind::EndDrag);
    data.dragging = false;
    data.pointerDrag = {};
}

// Follows ProcessRelease without the click and the drop. The pressed object still becomes
// lastPress, so a canceled press can count towards a multi-click.
void EventSystem::ProcessCancel() {
    PointerEventData& data = *pointer_;
    ExecuteEvents::Execute(data.pointerPress, data, EventKind::PointerUp);
    bool dragged = data.pointerDrag && data.dragging;
    data.eligibleForClick = false;
    if (data.pointerPress) data.lastPress = data.pointerPress;
    data.pointerPress = {};
    data.rawPointerPress = {};
    if (dragged) ExecuteEvents::Execute(data.pointerDrag, data, EventKind::EndDrag);
    data.dragging = false;
    data.pointerDrag = {};
}

void EventSystem::ProcessDrag() {
    PointerEventData& data = *pointer_;
    if (!data.pointerDrag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold_);
        glm::vec2 moved = data.position - data.pressPosition;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64
        // = 100, which is not below 100, so the drag begins.
        if (data.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
        ExecuteEvents::Execute(data.pointerDrag, data, EventKind::BeginDrag);
        data.dragging = true;
        // ProcessRelease checks this flag, so a press that turned into a drag cannot end as a
        // click.
        data.eligibleForClick = false;
    }
    // Once another object takes over the drag, the pressed one is let go. Clearing it here keeps
    // the release from sending a second pointer up.
    if (data.pointerPress && data.pointerPress != data.pointerDrag) {
        ExecuteEvents::Execute(data.pointerPress, data, EventKind::PointerUp);
        data.pointerPress = {};
        data.rawPointerPress = {};
    }
    ExecuteEvents::Execute(data.pointerDrag, data, EventKind::Drag);
}

namespace {

/// `from` and its ancestors below `stop` (exclusive), nearest first.
std::vector<Handle<SceneObject>> ChainBelow(SceneObject* from, SceneObject* stop) {
    std::vector<Handle<SceneObject>> chain;
    // A null stop, or one that is not an ancestor, yields the whole chain up to the root.
    for (SceneObject* t = from; t != nullptr && t != stop; t = ParentObject(*t))
        chain.push_back(t->Self());
    return chain;
}

}  // namespace

void EventSystem::HandlePointerExitAndEnter(const Handle<SceneObject>& newEnterTarget) {
    PointerEventData& data = *pointer_;
    SceneObject* target = newEnterTarget.Get();
    // Taken when the pointer is over nothing, or when no entered object is left, for example
    // because it was destroyed. Objects still in the hovered list get their exit here even if they
    // are no longer in the entered object's chain.
    if (target == nullptr || !data.pointerEnter) {
        // Innermost first: the entered object's chain, then whatever else is still hovered.
        auto exits = ChainBelow(data.pointerEnter.Get(), nullptr);
        // Drops ancestors that are not listed as hovered, so an object moved under a new parent
        // does not send that parent an exit without an enter.
        std::erase_if(exits, [&](const Handle<SceneObject>& object) {
            return std::find(data.hovered.begin(), data.hovered.end(), object) ==
                   data.hovered.end();
        });
        for (auto& object : data.hovered)
            if (std::find(exits.begin(), exits.end(), object) == exits.end())
                exits.push_back(object);
        // Emptied before the handlers run, so a nested call does not send the same exits again.
        data.hovered.clear();
        for (auto& object : exits) ExecuteEvents::Execute(object, data, EventKind::PointerExit);
        if (target == nullptr) {
            data.pointerEnter = {};
            return;
        }
    }
    if (data.pointerEnter == newEnterTarget) return;

    // Both chains are taken before any handler runs: handlers may reshape the hierarchy.
    SceneObject* entered = data.pointerEnter.Get();
    // Moving from one child to its sibling exits the first and enters the second, while the shared
    // parent gets neither. With no entered object the common root is null, and the target's whole
    // chain is entered.
    SceneObject* common = CommonRoot(entered, target);
    auto exits = ChainBelow(entered, common);
    auto enters = ChainBelow(target, common);
    for (auto& object : exits) {
        std::erase_if(data.hovered, [&](const Handle<SceneObject>& h) { return h == object; });
        ExecuteEvents::Execute(object, data, EventKind::PointerExit);
    }
    // Set between the two loops: exit handlers still see the old object, enter handlers the new
    // one.
    data.pointerEnter = newEnterTarget;
    for (auto& object : enters) {
        // Listed before its event goes out, so a nested exit triggered by the handler already
        // includes this object.
        data.hovered.push_back(object);
        ExecuteEvents::Execute(object, data, EventKind::PointerEnter);
    }
}

}  // namespace zindle::ui
