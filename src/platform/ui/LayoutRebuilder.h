#pragma once
// One layout pass over a UI subtree.

namespace zindle {
class Transform;
}

namespace zindle::ui {

class LayoutRegistry;

/// Lays out the subtree of `root` (active objects only): first every enabled
/// ContentSizeFitter, children before parents (a parent's size may depend on its children's),
/// then every enabled LayoutGroup, parents before children (a child's placement decides the
/// room of its own children). Exceptions escaping a component are logged.
struct LayoutRebuilder {
    /// For a root in a scene, the components come from the scene's LayoutRegistry (the
    /// subtree is not searched); for a detached root, from a walk of the subtree.
    static void Rebuild(Transform& root);
    /// The same with the components listed in `registry`.
    static void Rebuild(Transform& root, LayoutRegistry& registry);
};

}  // namespace zindle::ui
