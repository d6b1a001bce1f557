#pragma once
// Placement of a scene object and its place in the hierarchy.

#include "platform/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace zindle {

/// Every scene object has exactly one transform, created with it. It holds the local placement
/// (position, rotation, scale relative to the parent) and the ordered children. Angles are
/// degrees about z, counter-clockwise positive. World values are computed from the parents on
/// each call.
class Transform : public Component {
  public:
    Transform();
    ~Transform() override;
    /// A transform is never copied as a component; Clone copies placements (CopyPlacementFrom).
    Transform(const Transform&) = delete;

    // Hierarchy.
    /// The parent transform, or empty for a root.
    Handle<Transform> GetParent() const;
    Transform* ParentPtr() const { return parent_; }
    /// Re-parents (nullptr: becomes a root). With worldPositionStays the world position,
    /// rotation and scale are kept (local values change); otherwise the local values are kept.
    /// The object goes last among its new siblings. Throws std::invalid_argument when the new
    /// parent is this transform or one of its descendants, or lies in the scene while this
    /// object is detached (or the other way round).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void SetParent(const Handle<Transform>& parent, bool worldPositionStays = true) {
        SetParent(parent.Get(), worldPositionStays);
    }
    std::size_t ChildCount() const;
    /// The i-th child in order; throws std::out_of_range when i >= ChildCount().
    Transform& GetChild(std::size_t index) const;
    /// Index among the siblings (roots: among the scene's roots; detached roots: 0).
    std::size_t GetSiblingIndex() const;
    /// Moves among the siblings; an index past the end moves it last.
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// The descendant at a "/"-separated path of names starting with a direct child ("a/b/c"),
    /// inactive objects included; the first match at each level. Empty when absent.
    Handle<Transform> Find(std::string_view path) const;
    /// The topmost ancestor (this one when it is a root).
    Transform& Root();
    /// Whether this is `other` or below it.
    bool IsChildOf(const Transform& other) const;

    // Local placement.
    virtual glm::vec3 GetLocalPosition() const { return localPosition_; }
    virtual void SetLocalPosition(glm::vec3 position) {
        localPosition_ = position;
        PlacementChanged();
    }
    glm::quat GetLocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat rotation);
    glm::vec3 GetLocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 scale) {
        localScale_ = scale;
        PlacementChanged();
    }
    /// Local rotation about z, in degrees in [0, 360). Exact for rotations about z only.
    float GetLocalEulerZ() const;
    /// Local rotation becomes a rotation about z by `degrees`.
    void SetLocalEulerZ(float degrees);
    /// Euler angles in degrees, applied z, then x, then y; each in [0, 360).
    glm::vec3 GetLocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    // World placement.
    glm::vec3 GetPosition() const;
    void SetPosition(glm::vec3 position);
    glm::quat GetRotation() const;
    void SetRotation(glm::quat rotation);
    /// World Euler angles in degrees, applied z, then x, then y; each in [0, 360).
    glm::vec3 GetEulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    /// World rotation about z, in degrees in [0, 360).
    float GetEulerZ() const;
    void SetEulerZ(float degrees);
    /// World scale as the product of the local scales (ignores skew from rotated parents).
    glm::vec3 GetLossyScale() const;

    /// The local y axis in world space (unit length).
    glm::vec3 Up() const;
    /// The local x axis in world space (unit length).
    glm::vec3 Right() const;
    /// Turns so that the world up direction lies along `direction`: the world rotation becomes
    /// the shortest arc from the world y axis onto it (a rotation about z for a direction in
    /// the xy plane; the opposite direction turns 180 degrees about z). A zero vector changes
    /// nothing.
    void TurnToward(glm::vec3 direction);

    glm::mat4 LocalToWorldMatrix() const;
    /// Names the world matrix as it is now: while it is unchanged, so is the stamp; 0 when it
    /// is to be worked out again before it is next read (it may have changed).
    std::uint64_t WorldMatrixStamp() const { return world_.stale ? 0 : world_.stamp; }
    /// The matrix of a local placement, as LocalToWorldMatrix builds it for a root: a placement
    /// kept aside gives the same matrix, to the bit, as the transform had then.
    static glm::mat4 PlacementMatrix(glm::vec3 position, glm::quat rotation, glm::vec3 scale);
    glm::mat4 WorldToLocalMatrix() const;
    /// Local point to world point (position, rotation and scale).
    glm::vec3 TransformPoint(glm::vec3 point) const;
    glm::vec3 InverseTransformPoint(glm::vec3 point) const;
    /// Direction by rotation only.
    glm::vec3 TransformDirection(glm::vec3 direction) const;
    glm::vec3 InverseTransformDirection(glm::vec3 direction) const;

    /// Sets world position, rotation and (as far as a local scale can) lossy scale.
    void SetWorldPlacement(glm::vec3 position, glm::quat rotation, glm::vec3 lossyScale);
    /// Copies the local placement (and, for rect transforms, the rect fields) of `other`.
    virtual void CopyPlacementFrom(const Transform& other);

  protected:
    /// The local matrix from position, rotation and scale.
    glm::mat4 LocalMatrix() const;
    /// Call after any change to what LocalMatrix reads, or to what a child's does (a rect's
    /// size): the cached world matrices of this transform and its subtree go stale.
    void PlacementChanged();

    glm::vec3 localPosition_{0.0f};

  private:
    friend class SceneObject;
    friend class Scene;
    /// Detaches from the parent's child list (or the scene's roots) without placement changes.
    void Unlink();
    /// Appends to `parent`'s children (or to the scene's roots when null).
    void Link(Transform* parent);
    /// The list this transform's object sits in: the parent's children or the scene's roots;
    /// null for a detached root.
    std::vector<std::shared_ptr<SceneObject>>* SiblingList() const;
    /// Unlink for an object destroyed in a destroy pass: it leaves its parent at once, but its
    /// entry leaves the list (`siblingsPending`, the list's count of such entries) only when
    /// the list is next read or the pass ends, so destroying many siblings costs one sweep.
    void UnlinkLater(std::size_t& siblingsPending);
    /// Removes the entries UnlinkLater marked from `list`; `pending` drops to zero.
    static void DropUnlinked(std::vector<std::shared_ptr<SceneObject>>& list, std::size_t& pending);
    /// The children list with the entries UnlinkLater marked gone.
    std::vector<std::shared_ptr<SceneObject>>& Children() const;

    Transform* parent_ = nullptr;
    /// Children own their objects: a detached tree lives as long as its root does.
    mutable std::vector<std::shared_ptr<SceneObject>> children_;
    mutable std::size_t pendingChildren_ = 0;
    bool unlinkPending_ = false;
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    /// LocalToWorldMatrix and its inverse as last worked out. Stale (and then so is every
    /// descendant's) once PlacementChanged ran on this transform or an ancestor, or the
    /// transform changed parents; a copy starts stale.
    struct WorldCache {
        glm::mat4 matrix{1.0f};
        glm::mat4 inverse{1.0f};
        /// Counts the times the matrix was worked out.
        std::uint64_t stamp = 0;
        bool stale = true;
        bool inverseStale = true;
        WorldCache() = default;
        WorldCache(const WorldCache&) {}
        WorldCache& operator=(const WorldCache&) {
            stale = inverseStale = true;
            return *this;
        }
    };
    mutable WorldCache world_;
};

}  // namespace zindle
