/*
 * Copies a tree in two passes and then puts it in place. CopyNode walks the hierarchy depth first,
 * building detached objects and pairing originals with copies in a CloneMap. CopyTree then lets
 * the copied components swap their references, which needs the finished map. Place attaches the
 * root to a detached parent or hands it to the current engine's scene, where the Awakes run;
 * CloneDetached stops before that step.
 */
#include "platform/scene/Clone.h"

#include "platform/base/Log.h"
#include "platform/base/SafeCall.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace zindle {

namespace {

// root keeps the copies alive; the map refers to them weakly and owns nothing.
struct CopiedTree {
    std::shared_ptr<SceneObject> root;
    CloneMap map;
};

std::shared_ptr<SceneObject> CopyNode(const SceneObject& original, CloneMap& map,
                                      std::vector<std::shared_ptr<Component>>& copies) {
    // The transform comes with the new object, so its kind must be known before creation; the
    // component loop below skips transforms for the same reason.
    bool rect = dynamic_cast<const RectTransform*>(&original.GetTransform()) != nullptr;
    auto copy = SceneObject::CreateDetached(original.GetName(), rect);
    copy->SetTag(original.GetTag());
    copy->SetLayer(original.GetLayer());
    copy->SetActive(original.activeSelf());
    copy->GetTransform().CopyPlacementFrom(original.GetTransform());
    map.Add(original, copy);
    // Transforms need their own entry, or handles to a transform in the tree would still point at
    // the original after remapping.
    map.Add(original.GetTransform(), copy->GetTransform().shared_from_this());

    for (auto& component : original.Components()) {
        if (component->IsDestroyed() || dynamic_cast<Transform*>(component.get()) != nullptr)
            continue;
        std::shared_ptr<Component> duplicate;
        // duplicate stays null whether MakeCopy throws or returns null, so both cases log the
        // error below and the rest of the object is still copied.
        SafeCall(component.get(), "MakeCopy", [&] { duplicate = component->MakeCopy(); });
        if (!duplicate) {
            Log::Error("Clone: " + component->TypeName() + " on \"" + original.GetName() +
                       "\" cannot be copied; the copy is made without it");
            continue;
        }
        map.Add(*component, duplicate);
        copy->AddComponent(duplicate);
        copies.push_back(std::move(duplicate));
    }

    const Transform& transform = original.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        const SceneObject& child = transform.GetChild(i).GetSceneObject();
        if (child.IsDestroyed()) continue;
        auto childCopy = CopyNode(child, map, copies);
        // Passing false keeps the local placement just copied from the child.
        childCopy->GetTransform().SetParent(&copy->GetTransform(), false);
    }
    return copy;
}

/// A detached copy placed at the original's world placement (as a root, local is world).
CopiedTree CopyTree(const SceneObject& original) {
    if (original.IsDestroyed()) throw MissingObjectError("Clone: the original is destroyed");
    CopiedTree tree;
    std::vector<std::shared_ptr<Component>> copies;
    tree.root = CopyNode(original, tree.map, copies);
    // Runs after the whole tree is copied, because a component on the root may refer to a deep
    // child whose copy did not exist while the root was being copied.
    for (auto& copy : copies)
        SafeCall(copy.get(), "RemapReferences", [&] { copy->RemapReferences(tree.map); });
    const Transform& from = original.GetTransform();
    // With an unrotated, unscaled parent at (5, 0) and the original at local (1, 0), CopyNode
    // leaves the root at (1, 0); this moves it to (6, 0), where the original is seen.
    if (from.ParentPtr() != nullptr)
        tree.root->GetTransform().SetWorldPlacement(from.GetPosition(), from.GetRotation(),
                                                    from.GetLossyScale());
    return tree;
}

/// Puts the copied tree in place and, in the scene, runs its Awakes.
Handle<SceneObject> Place(CopiedTree& tree, const SceneObject& original, SceneObject* parent,
                          bool worldPositionStays) {
    Transform& transform = tree.root->GetTransform();
    // CopyTree may have overwritten the local placement with the world one; in the example there,
    // (6, 0) goes back to (1, 0).
    if (parent != nullptr && !worldPositionStays) {
        // Keep the original's local placement under the new parent.
        transform.CopyPlacementFrom(original.GetTransform());
    }
    // This branch does not touch Engine::Current, so cloning under a detached parent works even
    // when no engine is running.
    if (parent != nullptr && parent->IsDetached()) {
        if (parent->IsDestroyed()) throw MissingObjectError("Clone: the parent is destroyed");
        transform.SetParent(&parent->GetTransform(), worldPositionStays);
        return tree.root->Self();
    }
    return Engine::Current().GetScene().Adopt(tree.root, parent, worldPositionStays);
}

}  // namespace

Handle<SceneObject> Clone(const SceneObject& original, SceneObject* parent,
                          bool worldPositionStays) {
    CopiedTree tree = CopyTree(original);
    return Place(tree, original, parent, worldPositionStays);
}

Handle<SceneObject> Clone(const SceneObject& original, const Handle<SceneObject>& parent,
                          bool worldPositionStays) {
    // Without this check an absent parent would become a null pointer and the copy would quietly
    // turn into a root.
    if (parent == nullptr) throw MissingObjectError("Clone: the parent is destroyed");
    return Clone(original, parent.Get(), worldPositionStays);
}

Handle<Component> Clone(const Component& original, SceneObject* parent, bool worldPositionStays) {
    const SceneObject& object = original.GetSceneObject();
    CopiedTree tree = CopyTree(object);
    // Taken as a strong pointer before Place, since Awakes run there may destroy the copy. It is
    // null when the component could not be copied.
    auto copy = tree.map.Find(&original);
    Place(tree, object, parent, worldPositionStays);
    return Handle<Component>(std::dynamic_pointer_cast<Component>(copy));
}

std::shared_ptr<SceneObject> CloneDetached(const SceneObject& original) {
    return CopyTree(original).root;
}

}  // namespace zindle
