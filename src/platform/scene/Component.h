#pragma once
// A part of a scene object: the transform, a behaviour, a body, a graphic...

#include "platform/base/SafeCall.h"
#include "platform/scene/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zindle {

class CloneMap;
class SceneObject;
class Transform;
template <class T, class C>
bool IsKind(const C& component);

/// Base of every component. A component belongs to exactly one scene object, which owns it; it
/// is created unattached (default constructor, no owner yet) and attached by
/// SceneObject::AddComponent. Use Awake (on Behaviour) rather than the constructor for work that
/// needs the object.
///
/// Copying for Clone: a copyable component overrides MakeCopy (usually
/// `return CopyOf(*this);`, which uses the implicit copy constructor) and, when it holds handles
/// to objects or components, RemapReferences to point handles into the cloned tree at the
/// copies. A component without MakeCopy is left out of clones, with an error logged.
class Component : public Object {
  public:
    Component();
    ~Component() override;

    /// The owning object. Throws MissingObjectError when the component is not attached (or its
    /// object is gone).
    SceneObject& GetSceneObject() const;
    /// The owning object as a handle; empty when unattached or destroyed.
    Handle<SceneObject> GetSceneObjectHandle() const;
    /// Whether the component belongs to an object.
    bool IsAttached() const;
    /// The owning object's transform. Throws MissingObjectError when unattached.
    Transform& GetTransform() const;

    /// The first component of kind T on the owning object (this one included), or empty.
    template <class T>
    Handle<T> GetComponent() const;
    /// Every component of kind T on the owning object, in attach order.
    template <class T>
    std::vector<Handle<T>> GetComponents() const;

    /// The owning object's name (a component has no name of its own).
    const std::string& GetName() const override;
    void SetName(std::string name) override;
    /// The owning object's tag.
    const std::string& GetTag() const;
    bool CompareTag(std::string_view tag) const;

    /// The component's kind, for logs and lookups: the class name without namespaces.
    virtual std::string TypeName() const;

    /// A fresh unattached copy of this component's fields, or nullptr when the kind cannot be
    /// copied (the default). Called by Clone; the copy is attached to the cloned object after.
    virtual std::shared_ptr<Component> MakeCopy() const;
    /// Called on each copy once the whole cloned tree exists: replace handles that point into
    /// the template tree by the matching copies (CloneMap::Remap). Default: nothing.
    virtual void RemapReferences(const CloneMap& map);

  protected:
    /// Copies fields; the copy is unattached and live. Derived classes keep the implicit one.
    Component(const Component& other);

    /// Helper for MakeCopy overrides: a shared copy of `self` by its copy constructor.
    template <class T>
    static std::shared_ptr<Component> CopyOf(const T& self) {
        return std::make_shared<T>(self);
    }

    /// Called once the component is attached to its object (scene or detached), before any
    /// engine moment.
    virtual void OnAttached() {}
    /// Called with true when the component enters the scene's active hierarchy (attached to an
    /// active scene object, its object activated, or cloned/adopted into the scene active), and
    /// with false when it leaves it (deactivated, or before destruction). Never for detached
    /// objects. Physics bodies and graphics follow it.
    virtual void OnActiveInHierarchyChanged(bool /*active*/) {}
    /// Called once when the component is being destroyed (alone or with its object), after the
    /// behaviour moments OnDisable/OnDestroy and before handles to it test absent.
    virtual void OnComponentDestroyed() {}

  private:
    friend class SceneObject;
    friend class Scene;
    template <class T, class C>
    friend bool IsKind(const C& component);
    /// Sends OnActiveInHierarchyChanged when the state really changes.
    void SetInActiveHierarchy(bool active);
    [[noreturn]] void ThrowUnattached() const;
    SceneObject* owner_ = nullptr;
    bool inActiveHierarchy_ = false;
    /// The concrete class's index for kind tests (ComponentKind.h); 0 until the first test.
    /// Not copied: a copy may be of another class.
    mutable std::uint32_t kindIndex_ = 0;
    std::weak_ptr<Object> ownerRef_;
};

inline bool Component::IsAttached() const {
    return owner_ != nullptr && !ownerRef_.expired();
}

inline SceneObject& Component::GetSceneObject() const {
    if (!IsAttached()) ThrowUnattached();
    return *owner_;
}

/// Describes a component for the log line of a callback that threw (see SafeCall).
CallerInfo DescribeCaller(const Component* who);

}  // namespace zindle
