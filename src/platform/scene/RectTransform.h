#pragma once
// The transform of a UI element: a rectangle placed by anchors within its parent's rectangle.

#include "platform/base/Rect.h"
#include "platform/scene/Transform.h"

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>

namespace zindle {

/// A transform that also has a rectangle. The anchors (fractions of the parent rectangle,
/// anchorMin to anchorMax) give a reference area; sizeDelta is the rectangle's size minus the
/// anchors' span; the pivot (fraction of the own rectangle) is the point placed at
/// anchoredPosition from the anchor reference point. The local x and y position follow from
/// these, so setting the local position sets anchoredPosition. A rect transform whose parent
/// has no rectangle (a root, e.g. a canvas) uses sizeDelta as its size and anchoredPosition as
/// its local position.
class RectTransform : public Transform {
  public:
    RectTransform();
    ~RectTransform() override;

    enum class Axis { Horizontal, Vertical };

    glm::vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(glm::vec2 value) {
        RectChanged();
        anchorMin_ = value;
        PlacementChanged();
    }
    glm::vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(glm::vec2 value) {
        RectChanged();
        anchorMax_ = value;
        PlacementChanged();
    }
    glm::vec2 pivot() const { return pivot_; }
    /// Changes the pivot and keeps anchoredPosition (the rectangle moves around the point).
    void setPivot(glm::vec2 value) {
        RectChanged();
        pivot_ = value;
        PlacementChanged();
    }
    glm::vec2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(glm::vec2 value) {
        anchoredPosition_ = value;
        PlacementChanged();
    }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(glm::vec2 value) {
        RectChanged();
        sizeDelta_ = value;
        PlacementChanged();
    }

    /// The rectangle in this transform's local space (its pivot at the origin), y upward.
    Rect GetRect() const;
    /// Sets sizeDelta so that the rectangle's size along the axis is `size` with the current
    /// anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// The rectangle's corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec3, 4> GetWorldCorners() const;
    /// The parent's rectangle in the parent's local space, or nothing when the parent has none.
    bool ParentRect(Rect& rect) const;

    glm::vec3 GetLocalPosition() const override;
    void SetLocalPosition(glm::vec3 position) override;
    void CopyPlacementFrom(const Transform& other) override;

  private:
    /// The anchor reference point in the parent's local space.
    glm::vec2 AnchorReference() const;
    /// The rectangle worked out from the fields and the parent's rectangle.
    Rect WorkOutRect() const;
    /// The rectangles kept in the scene are out of date.
    void RectChanged() const;

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.0f};
    glm::vec2 sizeDelta_{100.0f};
    /// GetRect as last worked out, valid while the scene's RectEpoch is `rectEpoch_`.
    mutable Rect rect_;
    mutable std::uint64_t rectEpoch_ = 0;
};

}  // namespace zindle
