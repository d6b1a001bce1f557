#pragma once
// One layout pass over a UI subtree.

namespace zindle {
class Transform;
}

namespace zindle::ui {

/// Lays out the subtree of `root` (active objects only): first every enabled
/// ContentSizeFitter, children before parents (a parent's size may depend on its children's),
/// then every enabled LayoutGroup, parents before children (a child's placement decides the
/// room of its own children). Exceptions escaping a component are logged.
struct LayoutRebuilder {
    static void Rebuild(Transform& root);
};

}  // namespace zindle::ui
