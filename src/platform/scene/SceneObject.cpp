/*
 * Builds scene objects, attaches components, keeps active state and change notes current, and
 * walks subtrees. Make gives an object its transform through the same attach step that later
 * components take, and that step goes on to registration and activation only when the object has a
 * scene. The active-in-hierarchy flag is cached per object and pushed down from parent to
 * children, while stale marks travel the other way, up through the ancestors.
 */
#include "platform/scene/SceneObject.h"

#include "platform/base/SafeCall.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"

#include <stdexcept>

namespace zindle {

SceneObject::SceneObject(PassKey, std::string name) {
    SetName(std::move(name));
}

SceneObject::~SceneObject() = default;

std::shared_ptr<SceneObject> SceneObject::Make(std::string name, bool rect) {
    auto object = std::make_shared<SceneObject>(PassKey{}, std::move(name));
    std::shared_ptr<Transform> transform;
    if (rect) {
        transform = std::make_shared<RectTransform>();
    } else {
        transform = std::make_shared<Transform>();
    }
    // Must be set before AttachComponent, which calls MarkSubtreeChanged and so reads transform_.
    // The raw pointer stays valid because components_ holds the owning reference.
    object->transform_ = transform.get();
    object->AttachComponent(transform);
    return object;
}

Handle<SceneObject> SceneObject::Create(std::string name, SceneObject* parent, bool rect) {
    if (parent != nullptr && parent->IsDetached()) {
        if (parent->IsDestroyed()) throw MissingObjectError("Create: the parent is destroyed");
        auto object = Make(std::move(name), rect);
        object->transform_->Link(parent->transform_);
        return Handle<SceneObject>(object);
    }
    return Engine::Current().GetScene().CreateObject(std::move(name), parent, rect);
}

std::shared_ptr<SceneObject> SceneObject::CreateDetached(std::string name, bool rect) {
    return Make(std::move(name), rect);
}

void SceneObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_->ParentPtr();
    // Reads the parent's cached flag instead of climbing, so a parent must be refreshed before its
    // children. With the parent's flag false, a child whose own flag is true still gets false.
    bool now = activeSelf_ && (parent == nullptr || parent->owner_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // then nothing below changes either
    activeInHierarchy_ = now;
    for (auto& child : transform_->children_) child->RefreshActiveInHierarchy();
}

void SceneObject::MarkSubtreeChanged() {
    note_.stale = true;
    // An ancestor already stale has stale ancestors too, or one whose walk skips the subtree.
    for (Transform* node = transform_->ParentPtr(); node != nullptr && !node->owner_->note_.stale;
         node = node->ParentPtr())
        node->owner_->note_.stale = true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    MarkSubtreeChanged();
    bool before = IsActiveInHierarchy();
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    bool after = IsActiveInHierarchy();
    // Switching on an object under an inactive parent stores the own flag, but before and after
    // are both false, so the scene is not told.
    if (scene_ != nullptr && before != after) scene_->ActiveStateChanged(*this, after);
}

Handle<SceneObject> SceneObject::Self() const {
    return Handle<SceneObject>::FromRaw(const_cast<SceneObject*>(this));
}

Handle<Component> SceneObject::AddComponent(std::shared_ptr<Component> component) {
    if (!component) throw std::invalid_argument("AddComponent: no component given");
    if (component->owner_ != nullptr)
        throw std::invalid_argument("AddComponent: " + component->TypeName() +
                                    " already belongs to an object");
    if (IsKind<Transform>(*component))
        throw std::invalid_argument("AddComponent: \"" + GetName() +
                                    "\" already has its transform");
    if (IsDestroyed()) throw MissingObjectError("AddComponent: \"" + GetName() + "\" is destroyed");
    AttachComponent(component);
    return Handle<Component>(component);
}

void SceneObject::AttachComponent(const std::shared_ptr<Component>& component) {
    component->owner_ = this;
    component->ownerRef_ = weak_from_this();
    components_.push_back(component);
    MarkSubtreeChanged();
    SafeCall(component.get(), "OnAttached", [&] { component->OnAttached(); });
    // OnAttached may already have destroyed the component, so this is tested again before it is
    // registered.
    if (scene_ == nullptr || component->IsDestroyed()) return;
    auto behaviour = KindCast<Behaviour>(component);
    if (behaviour) scene_->RegisterBehaviour(behaviour);
    // On an inactive object the behaviour is registered but not notified here.
    if (!IsActiveInHierarchy()) return;
    component->SetInActiveHierarchy(true);
    if (behaviour) behaviour->NotifyActivated();
}

bool SceneObject::VisitNodes(bool includeInactive, bool isStart,
                             const std::function<bool(const SceneObject&)>& visit) const {
    // True means "carry on with the siblings", so a skipped subtree does not end the walk; only a
    // false from visit does.
    if (IsDestroyed()) return true;
    // Below the start the own flag is enough, since the walk reaches a child only through
    // ancestors that passed this test.
    if (!includeInactive && !(isStart ? IsActiveInHierarchy() : activeSelf_)) return true;
    if (!visit(*this)) return false;
    auto children = transform_->children_;  // the visit may change the hierarchy
    for (auto& child : children)
        if (!child->VisitNodes(includeInactive, false, visit)) return false;
    return true;
}

}  // namespace zindle
