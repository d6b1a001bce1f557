#include "platform/ui/LayoutRebuilder.h"

#include "platform/base/SafeCall.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRegistry.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

namespace zindle::ui {

namespace {

/// Visits the active nodes of the subtree, before (pre) or after (post) their children.
void Walk(Transform& node, const std::function<void(SceneObject&)>& pre,
          const std::function<void(SceneObject&)>& post) {
    SceneObject& object = node.GetSceneObject();
    if (object.IsDestroyed() || !object.activeSelf()) return;
    if (pre) pre(object);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) Walk(node.GetChild(i), pre, post);
    if (post) post(object);
}

void RunFitter(ContentSizeFitter& fitter) {
    SafeCall(&fitter, "SetLayout", [&] { fitter.SetLayout(); });
}

void RunGroup(LayoutGroup& group) {
    SafeCall(&group, "SetLayout", [&] { group.SetLayout(); });
}

/// A listed component with its place in the walk of the subtree: the sibling indices from the
/// root down to its object, then its index among the object's components.
template <class T>
struct Placed {
    Handle<T> component;
    std::vector<std::size_t> path;
    std::size_t slot;
};

/// Where `component` sits below `root`, or false when it is not in the walk (outside the
/// subtree, or on or under an inactive or destroyed object).
bool PlaceOf(const Component& component, const Transform& root, std::vector<std::size_t>& path,
             std::size_t& slot) {
    const SceneObject& object = component.GetSceneObject();
    path.clear();
    const Transform* node = &object.GetTransform();
    for (;; node = node->ParentPtr()) {
        if (node == nullptr) return false;
        const SceneObject& at = node->GetSceneObject();
        if (at.IsDestroyed() || !at.activeSelf()) return false;
        if (node == &root) break;
        path.push_back(node->GetSiblingIndex());
    }
    std::reverse(path.begin(), path.end());
    const auto& components = object.Components();
    slot = static_cast<std::size_t>(
        std::find_if(components.begin(), components.end(),
                     [&](const auto& c) { return c.get() == &component; }) -
        components.begin());
    return true;
}

template <class T>
std::vector<Placed<T>> PlaceAll(const std::vector<Handle<T>>& listed, const Transform& root) {
    std::vector<Placed<T>> placed;
    for (const Handle<T>& handle : listed) {
        T* component = handle.Peek();
        if (component == nullptr || !component->IsEnabled() || !component->IsAttached()) continue;
        Placed<T> entry{handle, {}, 0};
        if (PlaceOf(*component, root, entry.path, entry.slot)) placed.push_back(std::move(entry));
    }
    return placed;
}

/// Walk order before the children: ancestors first, then siblings in order.
template <class T>
bool PreOrder(const Placed<T>& a, const Placed<T>& b) {
    if (a.path != b.path) return a.path < b.path;
    return a.slot < b.slot;
}

/// Walk order after the children: descendants first, then siblings in order.
template <class T>
bool PostOrder(const Placed<T>& a, const Placed<T>& b) {
    auto [endA, endB] = std::mismatch(a.path.begin(), a.path.end(), b.path.begin(), b.path.end());
    if (endA != a.path.end() && endB != b.path.end()) return *endA < *endB;
    if (a.path.size() != b.path.size()) return a.path.size() > b.path.size();
    return a.slot < b.slot;
}

}  // namespace

void LayoutRebuilder::Rebuild(Transform& root) {
    Scene* scene = root.GetSceneObject().GetScene();
    if (scene != nullptr) {
        if (LayoutRegistry* registry = LayoutRegistry::Find(scene->GetEngine()))
            Rebuild(root, *registry);
        return;
    }
    Walk(root, nullptr, [](SceneObject& object) {
        for (auto& fitter : object.GetComponents<ContentSizeFitter>())
            if (fitter->IsEnabled()) RunFitter(*fitter);
    });
    Walk(
        root,
        [](SceneObject& object) {
            for (auto& group : object.GetComponents<LayoutGroup>())
                if (group->IsEnabled()) RunGroup(*group);
        },
        nullptr);
}

void LayoutRebuilder::Rebuild(Transform& root, LayoutRegistry& registry) {
    // Copies of the lists: a component's SetLayout may enable or disable others.
    auto fitters = PlaceAll(std::vector(registry.fitters()), root);
    std::stable_sort(fitters.begin(), fitters.end(), PostOrder<ContentSizeFitter>);
    // Each held while it runs: one component's SetLayout may destroy another.
    for (auto& entry : fitters)
        if (auto fitter = entry.component.Lock()) RunFitter(*fitter);
    auto groups = PlaceAll(std::vector(registry.groups()), root);
    std::stable_sort(groups.begin(), groups.end(), PreOrder<LayoutGroup>);
    for (auto& entry : groups)
        if (auto group = entry.component.Lock()) RunGroup(*group);
}

}  // namespace zindle::ui
