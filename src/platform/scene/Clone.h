#pragma once
// Copying a scene-object tree (a template or a live object) with its components.

#include "platform/scene/Object.h"

namespace zindle {

class Component;
class SceneObject;

/// Copies `original` and its whole subtree: names, tags, layers, active flags, placements and
/// every copyable component (see Component::MakeCopy). References held by the copies that
/// point into the original tree are remapped to the matching copies.
///
/// The copy goes under `parent`, last among its children, or becomes a root when `parent` is
/// null. With a parent and worldPositionStays false the copy keeps the original's local
/// placement under the new parent; otherwise it keeps the original's world placement.
/// The copy is in the current engine's scene, unless `parent` is detached (then it is detached
/// too). In the scene, every Awake (and OnEnable) of the copied tree runs, in hierarchy order,
/// before Clone returns and before any of their Starts.
/// Throws MissingObjectError when `original` is destroyed.
Handle<SceneObject> Clone(const SceneObject& original, SceneObject* parent = nullptr,
                          bool worldPositionStays = false);
/// As above; an absent parent handle (empty or destroyed) throws MissingObjectError, so pass
/// nullptr for a root.
Handle<SceneObject> Clone(const SceneObject& original, const Handle<SceneObject>& parent,
                          bool worldPositionStays = false);
/// Clones the component's object and returns the copy of the component.
Handle<Component> Clone(const Component& original, SceneObject* parent = nullptr,
                        bool worldPositionStays = false);
/// A detached copy of the tree (e.g. to keep a template in memory); receives no moments.
std::shared_ptr<SceneObject> CloneDetached(const SceneObject& original);

}  // namespace zindle
