#include "platform/ui/LayoutRebuilder.h"

#include "platform/base/SafeCall.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"

#include <functional>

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

}  // namespace

void LayoutRebuilder::Rebuild(Transform& root) {
    Walk(root, nullptr, [](SceneObject& object) {
        for (auto& fitter : object.GetComponents<ContentSizeFitter>())
            if (fitter->IsEnabled())
                SafeCall(fitter.Get(), "SetLayout", [&] { fitter->SetLayout(); });
    });
    Walk(
        root,
        [](SceneObject& object) {
            for (auto& group : object.GetComponents<LayoutGroup>())
                if (group->IsEnabled())
                    SafeCall(group.Get(), "SetLayout", [&] { group->SetLayout(); });
        },
        nullptr);
}

}  // namespace zindle::ui
