/*
 * Moves a content rectangle inside a view by pointer drags, a spring, inertia or a set normalized
 * position. The drag handlers write the position at once, while LateUpdate runs the movement after
 * release, measures the drag's speed and raises the change event. UpdateBounds brings both
 * rectangles into the view's space, and CalculateOffset turns them into the correction that
 * dragging, spring and clamping share. OnDrag acts only while dragging_ is set, which OnBeginDrag
 * does.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zindle::ui {

namespace {

/// Moves `current` toward `target` like a critically damped spring taking about `smoothTime`
/// seconds; `velocity` carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for a dt of 0 or more, so a long frame does
    // not make the spring blow up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = dt > 0.0f ? (output - target) / dt : 0.0f;
    }
    return output;
}

/// The elastic pull back for dragging `overStretching` past an edge of a view of `viewSize`.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    // Grows ever more slowly and stays below viewSize: 100 units past the edge of a 200 unit view
    // give 100 * 0.55 / 200 = 0.275, and (1 - 1 / 1.275) * 200 is about 43.
    float magnitude =
        (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overStretching < 0.0f ? -magnitude : magnitude;
}

}  // namespace

ScrollRect::ScrollRect() = default;

ScrollRect::~ScrollRect() = default;

// The copy starts at rest and with no listeners.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Behaviour(other),
      IInitializePotentialDragHandler(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      content(other.content),
      viewport(other.viewport),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      scrollSensitivity(other.scrollSensitivity) {}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* view = viewport.Get()) return view;
    if (!IsAttached()) return nullptr;
    return dynamic_cast<RectTransform*>(&GetTransform());
}

void ScrollRect::UpdateBounds(Bounds& view, Bounds& contentBounds) const {
    view = {};
    contentBounds = {};
    RectTransform* viewTransform = viewRect();
    RectTransform* contentTransform = content.Get();
    if (viewTransform == nullptr || contentTransform == nullptr) return;
    Rect viewRectangle = viewTransform->GetRect();
    view = {viewRectangle.min(), viewRectangle.max()};

    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : contentTransform->GetWorldCorners()) {
        glm::vec2 local(viewTransform->InverseTransformPoint(corner));
        lo = glm::min(lo, local);
        hi = glm::max(hi, local);
    }
    // Content smaller than the view counts as view-sized, placed by its pivot.
    glm::vec2 size = hi - lo;
    glm::vec2 centre = (lo + hi) * 0.5f;
    glm::vec2 excess = view.size() - size;
    glm::vec2 pivot = contentTransform->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        if (excess[axis] > 0.0f) {
            // A pivot of 0 keeps the low edge in place: content from 0 to 100 in a view from 0 to
            // 200 has centre 50 and excess 100, so the centre moves to 100 and the bounds become 0
            // to 200.
            centre[axis] -= excess[axis] * (pivot[axis] - 0.5f);
            size[axis] = view.size()[axis];
        }
    }
    contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds view;
    Bounds bounds;
    UpdateBounds(view, bounds);
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisEnabled(axis)) continue;
        // A negative minOffset is a gap at the low edge, a positive maxOffset one at the high
        // edge. With the view from 0 to 200 and the content from 30 to 330, minOffset is -30 and
        // the content must go back by 30.
        float minOffset = view.min[axis] - (bounds.min[axis] + delta[axis]);
        float maxOffset = view.max[axis] - (bounds.max[axis] + delta[axis]);
        // Horizontally the left edge wins, vertically the top edge.
        if (axis == 0) {
            if (minOffset < -0.001f) {
                offset[axis] = minOffset;
            } else if (maxOffset > 0.001f) {
                offset[axis] = maxOffset;
            }
        } else {
            if (maxOffset > 0.001f) {
                offset[axis] = maxOffset;
            } else if (minOffset < -0.001f) {
                offset[axis] = minOffset;
            }
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
    RectTransform* target = content.Get();
    if (target == nullptr) return;
    glm::vec2 current = target->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) target->setAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsActiveAndEnabled()) return;
    RectTransform* view = viewRect();
    if (view == nullptr || !content) return;
    // The conversion leaves its output untouched on failure, so the start point gets a defined
    // value first.
    pointerStartLocalCursor_ = glm::vec2(0.0f);
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *view, eventData.position, eventData.pressEventCamera(), pointerStartLocalCursor_);
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!dragging_ || eventData.button != PointerEventData::InputButton::Left ||
        !IsActiveAndEnabled())
        return;
    RectTransform* view = viewRect();
    if (view == nullptr || !content) return;
    glm::vec2 cursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *view, eventData.position, eventData.pressEventCamera(), cursor))
        return;
    // Works from the positions at the start of the drag, not from the last event, so corrections
    // at the edges do not add up from one event to the next.
    glm::vec2 position = contentStartPosition_ + (cursor - pointerStartLocalCursor_);
    // The bounds reflect where the content is now, so the delta is taken from the current position
    // rather than from the start.
    glm::vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The position now sits at the edge, and part of the removed stretch is given back: with
    // offset -100 and a 200 unit view, the content ends about 43 past the edge.
    if (movementType == MovementType::Elastic) {
        Bounds viewBounds;
        Bounds bounds;
        UpdateBounds(viewBounds, bounds);
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f)
                position[axis] -= RubberDelta(offset[axis], viewBounds.size()[axis]);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // velocity_ is kept, since LateUpdate carries the content on with it.
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* target = content.Get();
    if (target == nullptr) return;
    float dt =
        static_cast<float>(GetSceneObject().GetScene()->GetEngine().GetTime().unscaledDeltaTime());
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    if (!dragging_ && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 position = target->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                position[axis] = SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                            elasticity, dt);
                velocity_[axis] = std::abs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia) {
                // The power makes the slowing independent of the frame rate: at a rate of 0.135, a
                // speed of 100 falls to 13.5 after one second, whether in one step or in sixty.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
                position[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        // The new position is not applied yet, so the pending move is passed as the delta.
        if (movementType == MovementType::Clamped)
            position += CalculateOffset(position - target->anchoredPosition());
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        // prevPosition_ must still hold the last frame's position here, so this comes before the
        // block below updates it.
        glm::vec2 newVelocity = (target->anchoredPosition() - prevPosition_) / dt;
        // Blends in a share of the new speed to smooth out jitter: 20% at a dt of 0.02, and all of
        // it from 0.1 up, where the cap prevents overshooting.
        velocity_ += (newVelocity - velocity_) * std::min(dt * 10.0f, 1.0f);
    }

    Bounds view;
    Bounds bounds;
    UpdateBounds(view, bounds);
    glm::vec2 position = target->anchoredPosition();
    if (view != prevViewBounds_ || bounds != prevContentBounds_ || position != prevPosition_) {
        prevViewBounds_ = view;
        prevContentBounds_ = bounds;
        prevPosition_ = position;
        // The previous values are stored first, so a move made by a listener counts as a change in
        // the next frame.
        onValueChanged_.Invoke(normalizedPosition());
    }
}

// Drops a drag in progress, so after re-enabling OnDrag does nothing until a new OnBeginDrag.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

float ScrollRect::NormalizedPosition(int axis) const {
    Bounds view;
    Bounds bounds;
    UpdateBounds(view, bounds);
    float hidden = bounds.size()[axis] - view.size()[axis];
    // With nothing to scroll the division is avoided, and the result is 1 if the content starts
    // below the view's low edge, else 0.
    if (hidden <= 0.0001f) return view.min[axis] > bounds.min[axis] + 0.0001f ? 1.0f : 0.0f;
    // A view from 0 to 200 over content from -100 to 400 hides 300 units, which gives 100 / 300,
    // about 0.33.
    return (view.min[axis] - bounds.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* target = content.Get();
    if (target == nullptr) return;
    Bounds view;
    Bounds bounds;
    UpdateBounds(view, bounds);
    float hidden = bounds.size()[axis] - view.size()[axis];
    float wantedMin = view.min[axis] - value * hidden;
    glm::vec2 anchored = target->anchoredPosition();
    // In the same example, a value of 0.5 wants the low edge at -150, so the content moves by -50.
    // The enabled axes and the movement type are not consulted here.
    float moved = anchored[axis] + wantedMin - bounds.min[axis];
    if (std::abs(anchored[axis] - moved) > 0.01f) {
        anchored[axis] = moved;
        target->setAnchoredPosition(anchored);
        velocity_[axis] = 0.0f;
    }
}

glm::vec2 ScrollRect::normalizedPosition() const {
    return {NormalizedPosition(0), NormalizedPosition(1)};
}

void ScrollRect::setNormalizedPosition(glm::vec2 position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
}

}  // namespace zindle::ui
