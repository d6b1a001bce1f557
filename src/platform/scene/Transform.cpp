/*
 * Keeps the parent and child links between scene objects and turns local position, rotation and
 * scale into world values. Local values and parent_ are the source; the world matrix and its
 * inverse are a cache, filled on demand by climbing to the root. Each change to a placement or a
 * parent ends in PlacementChanged, which marks the cache stale down the subtree. Re-parenting goes
 * through Unlink and then Link, and the list an object sits in holds a shared owner of it, so code
 * that takes an object out must hold its own pointer if it still needs it.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <glm/gtc/matrix_transform.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zindle {

namespace {

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270.
    if (wrapped < 0) wrapped += 360.0f;
    // A tiny negative such as -1e-9 rounds to exactly 360 after the addition; this brings it to 0
    // and keeps the range half-open.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

glm::vec3 SafeDivide(glm::vec3 value, glm::vec3 by) {
    glm::vec3 result;
    // An axis whose divisor is zero keeps its value undivided, so no infinity or NaN gets into a
    // scale.
    for (int i = 0; i < 3; ++i) result[i] = by[i] == 0.0f ? value[i] : value[i] / by[i];
    return result;
}

// Euler angles in degrees, applied z, then x, then y.
glm::vec3 EulerOf(glm::quat rotation) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(rotation), y, x, z);
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
            WrapDegrees(glm::degrees(z))};
}

glm::quat RotationOf(glm::vec3 degrees) {
    // The rightmost factor acts first, so the product y * x * z turns about z, then x, then y,
    // matching the order EulerOf extracts.
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

}  // namespace

Transform::Transform() = default;

Transform::~Transform() {
    // The tree below is taken apart here, one object at a time, rather than by each child's
    // destructor destroying its own children in turn: that would take stack in proportion to
    // the depth. An object someone else still holds keeps its own subtree.
    std::vector<std::shared_ptr<SceneObject>> pending = std::move(children_);
    while (!pending.empty()) {
        std::shared_ptr<SceneObject> object = std::move(pending.back());
        pending.pop_back();
        // A count of one means the local pointer is the last owner, so the object dies at the end
        // of this pass.
        if (object.use_count() != 1) continue;
        for (auto& child : object->transform_->children_) {
            child->transform_->parent_ = nullptr;  // its parent goes first now
            if (child->scene_ != nullptr) child->scene_->RectsChanged();
            child->RefreshActiveInHierarchy();
            child->GetTransform().PlacementChanged();
            pending.push_back(std::move(child));
        }
        // The moves left null pointers behind. With the list empty, the object's own destructor
        // finds nothing to walk, which keeps the depth of calls constant.
        object->transform_->children_.clear();
    }
}

Handle<Transform> Transform::GetParent() const {
    if (parent_ == nullptr) return {};
    return Handle<Transform>::FromRaw(parent_);
}

// All checks come before the first change, so a throw leaves the hierarchy as it was. Asking for
// the current parent returns early and does not move the object to the end of its siblings.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    SceneObject& object = GetSceneObject();
    if (parent != nullptr) {
        if (parent->IsChildOf(*this))
            throw std::invalid_argument("SetParent: \"" + object.GetName() +
                                        "\" cannot become a child of itself or its descendant");
        if (parent->GetSceneObject().GetScene() != object.GetScene())
            throw std::invalid_argument("SetParent: \"" + object.GetName() +
                                        "\" and the new parent are not both in the scene or "
                                        "both detached");
    } else if (object.IsDetached()) {
        // Nobody would own the object: a detached root is owned by whoever created it.
        throw std::invalid_argument("SetParent: detached \"" + object.GetName() +
                                    "\" cannot become a root");
    }
    // World values and the active state must be read before Unlink, while parent_ still names the
    // old parent.
    glm::vec3 position = GetPosition();
    glm::quat rotation = GetRotation();
    glm::vec3 scale = GetLossyScale();
    bool wasActive = object.IsActiveInHierarchy();

    // The list entry that Unlink erases may be the last owner; this pointer keeps the object alive
    // until Link has stored it again.
    auto keep = std::static_pointer_cast<SceneObject>(object.shared_from_this());
    Unlink();
    Link(parent);
    if (worldPositionStays) SetWorldPlacement(position, rotation, scale);

    bool nowActive = object.IsActiveInHierarchy();
    if (object.GetScene() != nullptr && wasActive != nowActive)
        object.GetScene()->ActiveStateChanged(object, nowActive);
}

std::vector<std::shared_ptr<SceneObject>>* Transform::SiblingList() const {
    if (parent_ != nullptr) return &parent_->Children();
    Scene* scene = GetSceneObject().GetScene();
    return scene != nullptr ? &scene->RootList() : nullptr;
}

// Sweeps out entries marked by UnlinkLater before handing out the list, so counts and indexes
// cover only children still linked. The list is mutable because this happens on const reads.
std::vector<std::shared_ptr<SceneObject>>& Transform::Children() const {
    if (pendingChildren_ > 0) DropUnlinked(children_, pendingChildren_);
    return children_;
}

std::size_t Transform::ChildCount() const {
    return Children().size();
}

// The flag makes a second call harmless and stops a later Unlink from searching a list this
// transform no longer counts in. MarkSubtreeChanged runs before parent_ is cleared, while the old
// ancestors can still be reached.
void Transform::UnlinkLater(std::size_t& siblingsPending) {
    if (unlinkPending_) return;
    unlinkPending_ = true;
    ++siblingsPending;
    GetSceneObject().MarkSubtreeChanged();
    if (Scene* scene = GetSceneObject().GetScene()) scene->RectsChanged();
    parent_ = nullptr;
    PlacementChanged();
}

void Transform::DropUnlinked(std::vector<std::shared_ptr<SceneObject>>& list,
                             std::size_t& pending) {
    std::erase_if(list, [](const std::shared_ptr<SceneObject>& entry) {
        Transform& transform = *entry->transform_;
        // Reads and clears the mark in one step, so an object that outlives its entry can be
        // linked and unlinked normally again.
        return std::exchange(transform.unlinkPending_, false);
    });
    pending = 0;
}

void Transform::Unlink() {
    if (unlinkPending_) return;  // left its list already
    // Must be looked up before parent_ is cleared, since SiblingList picks the list from parent_.
    auto* list = SiblingList();
    if (list != nullptr) {
        const SceneObject* self = &GetSceneObject();
        auto it = std::find_if(list->begin(), list->end(),
                               [&](const auto& entry) { return entry.get() == self; });
        if (it != list->end()) list->erase(it);
    }
    if (IsAttached()) {
        GetSceneObject().MarkSubtreeChanged();
        if (Scene* scene = GetSceneObject().GetScene()) scene->RectsChanged();
    }
    parent_ = nullptr;
    PlacementChanged();
    // Comes after parent_ is cleared, so the active state is worked out without the old parent.
    if (IsAttached()) GetSceneObject().RefreshActiveInHierarchy();
}

void Transform::Link(Transform* parent) {
    auto self = std::static_pointer_cast<SceneObject>(GetSceneObject().shared_from_this());
    // Set first because SiblingList reads it: a parent gives its children list, null gives the
    // scene's roots, and a detached root gets no list.
    parent_ = parent;
    auto* list = SiblingList();
    if (list != nullptr) list->push_back(std::move(self));
    GetSceneObject().MarkSubtreeChanged();
    if (Scene* scene = GetSceneObject().GetScene()) scene->RectsChanged();
    PlacementChanged();
    if (IsAttached()) GetSceneObject().RefreshActiveInHierarchy();
}

void Transform::SetWorldPlacement(glm::vec3 position, glm::quat rotation, glm::vec3 lossyScale) {
    SetPosition(position);
    SetRotation(rotation);
    glm::vec3 parentScale = parent_ != nullptr ? parent_->GetLossyScale() : glm::vec3(1.0f);
    // The inverse of GetLossyScale for one level: a wanted world scale of 6 under a parent scale
    // of 2 gives a local scale of 3.
    localScale_ = SafeDivide(lossyScale, parentScale);
    PlacementChanged();
}

Transform& Transform::GetChild(std::size_t index) const {
    const auto& children = Children();
    if (index >= children.size())
        throw std::out_of_range("GetChild: index " + std::to_string(index) + " of " +
                                std::to_string(children.size()) + " children");
    return children[index]->GetTransform();
}

std::size_t Transform::GetSiblingIndex() const {
    auto* list = SiblingList();
    if (list == nullptr) return 0;
    const SceneObject* self = &GetSceneObject();
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == self) return i;
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    auto* list = SiblingList();
    if (list == nullptr) return;
    std::size_t current = GetSiblingIndex();
    auto self = (*list)[current];
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(current));
    // The limit is taken after the erase, so the index counts positions without this object.
    // Moving A in [A, B, C] to 2 leaves [B, C] and inserts at 2, giving [B, C, A]; larger values
    // end there too.
    index = std::min(index, list->size());
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void Transform::SetAsLastSibling() {
    auto* list = SiblingList();
    if (list != nullptr) SetSiblingIndex(list->size());
}

// Cuts one name off the path per round: "a/b" looks for "a" among the children, then "b" below it.
// An empty path returns this transform. The search does not go back, so if the first "a" has no
// "b", a second "a" is not tried.
Handle<Transform> Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty() && node != nullptr) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty segments are skipped, so "/a//b" finds the same as "a/b".
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (auto& child : node->children_) {
            // children_ is read here without the sweep Children() does, so destroyed entries may
            // still be in it and are passed over.
            if (!child->IsDestroyed() && child->GetName() == name) {
                next = &child->GetTransform();
                break;
            }
        }
        node = next;
    }
    if (node == nullptr) return {};
    return Handle<Transform>::FromRaw(const_cast<Transform*>(node));
}

Transform& Transform::Root() {
    Transform* node = this;
    while (node->parent_ != nullptr) node = node->parent_;
    return *node;
}

// The walk starts at this transform itself, which is how SetParent also refuses an object as its
// own parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* node = this; node != nullptr; node = node->parent_)
        if (node == &other) return true;
    return false;
}

void Transform::SetLocalRotation(glm::quat rotation) {
    localRotation_ = glm::normalize(rotation);
    PlacementChanged();
}

float Transform::GetLocalEulerZ() const {
    return GetLocalEulerAngles().z;
}

void Transform::SetLocalEulerZ(float degrees) {
    localRotation_ = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
    PlacementChanged();
}

glm::vec3 Transform::GetLocalEulerAngles() const {
    return EulerOf(localRotation_);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = RotationOf(degrees);
    PlacementChanged();
}

glm::vec3 Transform::GetEulerAngles() const {
    return EulerOf(GetRotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(RotationOf(degrees));
}

// Goes through the virtual GetLocalPosition, so a subclass that derives its position is respected;
// SetPosition likewise stores through SetLocalPosition, which marks the cache stale.
glm::vec3 Transform::GetPosition() const {
    return parent_ != nullptr ? parent_->TransformPoint(GetLocalPosition()) : GetLocalPosition();
}

void Transform::SetPosition(glm::vec3 position) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(position) : position);
}

glm::quat Transform::GetRotation() const {
    return parent_ != nullptr ? parent_->GetRotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(glm::quat rotation) {
    rotation = glm::normalize(rotation);
    // Takes the parent's rotation off the left: a world turn of 90 degrees about z under a parent
    // turned by 30 stores 60. Normalising stops rounding errors from building up over repeated
    // calls.
    localRotation_ = parent_ != nullptr
                         ? glm::normalize(glm::inverse(parent_->GetRotation()) * rotation)
                         : rotation;
    PlacementChanged();
}

float Transform::GetEulerZ() const {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(GetRotation()), y, x, z);
    return WrapDegrees(glm::degrees(z));
}

void Transform::SetEulerZ(float degrees) {
    SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

glm::vec3 Transform::GetLossyScale() const {
    return parent_ != nullptr ? parent_->GetLossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::Up() const {
    return glm::normalize(GetRotation() * glm::vec3(0, 1, 0));
}

glm::vec3 Transform::Right() const {
    return glm::normalize(GetRotation() * glm::vec3(1, 0, 0));
}

void Transform::TurnToward(glm::vec3 direction) {
    float length = glm::length(direction);
    // Written as a negated comparison so that a NaN length returns as well.
    if (!(length > 1e-12f)) return;
    glm::vec3 to = direction / length;
    const glm::vec3 from(0, 1, 0);
    float dot = glm::dot(from, to);
    glm::quat arc;
    // Close to straight down both 1 + dot and the cross product approach zero, so the half-way
    // quaternion has no usable direction; a half turn about z is used instead.
    if (dot < -1.0f + 1e-6f) {
        arc = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 0, 1));
    } else {
        // Half-way quaternion: (1 + cos, sin * axis) normalised is the shortest arc.
        glm::vec3 axis = glm::cross(from, to);
        // For direction (1, 0, 0) the dot is 0 and the cross product (0, 0, -1), so (1, 0, 0, -1)
        // normalised is a turn of -90 degrees about z, which takes up onto +x.
        arc = glm::normalize(glm::quat(1.0f + dot, axis.x, axis.y, axis.z));
    }
    SetRotation(arc);
}

glm::mat4 Transform::LocalMatrix() const {
    return PlacementMatrix(GetLocalPosition(), localRotation_, localScale_);
}

glm::mat4 Transform::PlacementMatrix(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    // Builds translation * rotation * scale, so a point is scaled first. With scale 2, 90 degrees
    // about z and position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and then
    // (5, 2, 0).
    glm::mat4 matrix = glm::translate(glm::mat4(1.0f), position);
    matrix *= glm::mat4_cast(rotation);
    return glm::scale(matrix, scale);
}

void Transform::PlacementChanged() {
    // Holds because LocalToWorldMatrix refreshes the ancestors before it clears a stale flag, so
    // nothing fresh sits below a stale transform. It makes repeated changes between reads cheap.
    if (world_.stale) return;  // then so is everything below
    world_.stale = world_.inverseStale = true;
    for (auto& child : children_) child->GetTransform().PlacementChanged();
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    if (world_.stale) {
        world_.matrix =
            parent_ != nullptr ? parent_->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
        // Raised before the flag is cleared, so a fresh matrix has a stamp of at least 1 and 0 is
        // left to mean stale.
        ++world_.stamp;
        world_.stale = false;
        world_.inverseStale = true;
    }
    return world_.matrix;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    // Must come before the inverseStale test, because recomputing the matrix sets that flag. The
    // inverse is worked out only when asked for.
    const glm::mat4& matrix = LocalToWorldMatrix();
    if (world_.inverseStale) {
        world_.inverse = glm::inverse(matrix);
        world_.inverseStale = false;
    }
    return world_.inverse;
}

glm::vec3 Transform::TransformPoint(glm::vec3 point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 direction) const {
    return GetRotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 direction) const {
    // Undoes the rotation alone, so scale does not change the length of the direction.
    return glm::inverse(GetRotation()) * direction;
}

// Only local values are taken; the parent, the children and the world cache of the other transform
// are not, so the world placement matches only under an equal parent placement.
void Transform::CopyPlacementFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    PlacementChanged();
}

}  // namespace zindle
