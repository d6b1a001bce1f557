#pragma once
// A node of the scene graph: a name, tag, layer, active flag, a transform and components.

#include "platform/scene/Component.h"
#include "platform/scene/ComponentKind.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zindle {

class Scene;

/// A scene object. It is either in the scene (created by Create, cloned, or adopted: it gets
/// engine moments) or detached (a template, e.g. from an asset bundle: it gets none, and is
/// owned by whoever holds its root). Children are owned by their parent. A detached tree enters
/// the scene only by Clone or Scene::Adopt.
///
/// Components: the transform is always Components()[0]; the others follow in attach order.
class SceneObject : public Object {
    struct PassKey {
        explicit PassKey() = default;
    };

  public:
    /// Creates an object in the current engine's scene under `parent` (a root when null), or a
    /// detached one when `parent` is detached. `rect` gives it a RectTransform. Active.
    /// Throws std::logic_error when no engine is running and the object would be in the scene.
    static Handle<SceneObject> Create(std::string name, SceneObject* parent = nullptr,
                                      bool rect = false);
    static Handle<SceneObject> Create(std::string name, const Handle<SceneObject>& parent,
                                      bool rect = false) {
        return Create(std::move(name), parent.Get(), rect);
    }
    /// Creates a detached root (a template). The caller owns it.
    static std::shared_ptr<SceneObject> CreateDetached(std::string name, bool rect = false);

    SceneObject(PassKey, std::string name);
    ~SceneObject() override;
    /// Objects are copied by Clone only.
    SceneObject(const SceneObject&) = delete;

    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Layer number; 0 is "Default".
    int GetLayer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active, and not destroyed. For a detached object this
    /// follows the same flags (it still receives no moments).
    bool IsActiveInHierarchy() const { return activeInHierarchy_ && !IsDestroyed(); }
    /// Changes the own flag. Entering the active hierarchy runs Awake (first time) and
    /// OnEnable on the subtree's behaviours; leaving it runs OnDisable and stops their
    /// routines.
    void SetActive(bool active);

    /// The scene it is in, or null when detached.
    Scene* GetScene() const { return scene_; }
    bool IsDetached() const { return scene_ == nullptr; }

    Transform& GetTransform() const { return *transform_; }
    /// This object as a handle.
    Handle<SceneObject> Self() const;

    /// Creates a T from `args` and attaches it (see AddComponent(shared_ptr)).
    template <class T, class... Args>
    Handle<T> AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        AttachComponent(component);
        return Handle<T>(component);
    }
    /// Attaches an unattached component (e.g. one made by a registry from a type name). On an
    /// object active in the scene its Awake (and OnEnable) runs before this returns. Throws
    /// std::invalid_argument for a null, already attached or transform component, and
    /// MissingObjectError when this object is destroyed.
    Handle<Component> AddComponent(std::shared_ptr<Component> component);

    /// The first live component of kind T (the transform included), or empty.
    template <class T>
    Handle<T> GetComponent() const {
        for (auto& component : components_) {
            if (component->IsDestroyed()) continue;
            if (auto typed = KindCast<T>(component)) return Handle<T>(typed);
        }
        return {};
    }
    /// Every live component of kind T, in attach order.
    template <class T>
    std::vector<Handle<T>> GetComponents() const {
        std::vector<Handle<T>> found;
        AppendComponents<T>(found);
        return found;
    }
    /// The first component of kind T on this object or a descendant (depth-first, in child
    /// order). Objects not active in hierarchy are skipped unless includeInactive.
    template <class T>
    Handle<T> GetComponentInChildren(bool includeInactive = false) const {
        Handle<T> found;
        VisitTree(includeInactive, [&](const SceneObject& object) {
            found = object.GetComponent<T>();
            return !found;
        });
        return found;
    }
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Handle<T>> found;
        VisitTree(includeInactive, [&](const SceneObject& object) {
            object.AppendComponents<T>(found);
            return true;
        });
        return found;
    }
    /// The first component of kind T on this object or an ancestor (nearest first).
    template <class T>
    Handle<T> GetComponentInParent() const;

    /// Every component, the transform first, destroyed ones included until removed.
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    /// What a walk of the subtree found when a system above the scene last made one (the UI's
    /// ray casts: the graphics it draws, and whether it holds what a walk must look at), so
    /// that the next walk may pass over a subtree where nothing changed.
    struct SubtreeNote {
        std::uint32_t graphics = 0;
        bool mustVisit = true;
        /// Set by MarkSubtreeChanged; the walk clears it.
        bool stale = true;
    };
    SubtreeNote& Note() const { return note_; }
    /// Marks the notes of this object and its ancestors stale. The scene calls it when an
    /// object is linked, unlinked, switched or destroyed, or a component attached, removed or
    /// enabled; a component calls it when another of its fields that a walk reads changes.
    void MarkSubtreeChanged();

  private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    /// A new detached object with its transform.
    static std::shared_ptr<SceneObject> Make(std::string name, bool rect);
    /// Brings activeInHierarchy_ of this object and its subtree up to date after its own flag
    /// or its parent changed.
    void RefreshActiveInHierarchy();
    void AttachComponent(const std::shared_ptr<Component>& component);
    template <class T>
    void AppendComponents(std::vector<Handle<T>>& found) const {
        for (auto& component : components_) {
            if (component->IsDestroyed()) continue;
            if (auto typed = KindCast<T>(component)) found.emplace_back(typed);
        }
    }
    /// Visits this object and its descendants depth-first until `visit` returns false. Skips
    /// (with their subtrees) objects whose own flag is off unless includeInactive; the start
    /// object must itself be active in hierarchy unless includeInactive.
    template <class Visit>
    bool VisitTree(bool includeInactive, Visit&& visit) const;
    bool VisitNodes(bool includeInactive, bool isStart,
                    const std::function<bool(const SceneObject&)>& visit) const;

    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Own flag and every ancestor's on (destruction aside, which a destroyed object's whole
    // subtree shares). Invalidated by SetActive and by linking to or unlinking from a parent.
    bool activeInHierarchy_ = true;
    bool keptAcrossLoads_ = false;
    bool destroying_ = false;
    mutable SubtreeNote note_;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<Component>> components_;
};

template <class Visit>
bool SceneObject::VisitTree(bool includeInactive, Visit&& visit) const {
    return VisitNodes(includeInactive, true, std::function<bool(const SceneObject&)>(visit));
}

template <class T>
Handle<T> SceneObject::GetComponentInParent() const {
    for (const Transform* node = transform_; node != nullptr; node = node->ParentPtr()) {
        if (auto found = node->GetSceneObject().GetComponent<T>()) return found;
    }
    return {};
}

template <class T>
Handle<T> Component::GetComponent() const {
    return GetSceneObject().GetComponent<T>();
}

template <class T>
std::vector<Handle<T>> Component::GetComponents() const {
    return GetSceneObject().GetComponents<T>();
}

}  // namespace zindle
