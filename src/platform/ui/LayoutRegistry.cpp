/*
 * Keeps three lists of handles, for canvases, layout groups and size fitters, in one service per
 * engine. Components reach it through Of, which installs it on demand, while LayoutRebuilder uses
 * Find and so never creates it. The lists hold handles, so an entry can outlive its component
 * until a getter prunes it.
 */
#include "platform/ui/LayoutRegistry.h"

#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutGroup.h"

#include <memory>

namespace zindle::ui {

namespace {

template <class T>
void AddTo(std::vector<Handle<T>>& list, T& item) {
    // Adding an item twice keeps its first entry and its place in the order.
    for (auto& entry : list)
        if (entry.Peek() == &item) return;
    list.push_back(Handle<T>::FromRaw(&item));
}

template <class T>
void RemoveFrom(std::vector<Handle<T>>& list, const T& item) {
    std::erase_if(list, [&](const Handle<T>& entry) { return entry.Peek() == &item; });
}

// Returns the member list itself, not a copy. Running component code while iterating over it is
// unsafe, since an enable or disable changes the list; LayoutRebuilder copies it first.
template <class T>
std::vector<Handle<T>>& Pruned(std::vector<Handle<T>>& list) {
    std::erase_if(list, [](const Handle<T>& entry) { return entry.Peek() == nullptr; });
    return list;
}

}  // namespace

LayoutRegistry& LayoutRegistry::Install(Engine& engine) {
    // Installing again must not replace the service, or the components already listed would be
    // lost.
    if (!engine.HasService<LayoutRegistry>()) engine.SetService(std::make_unique<LayoutRegistry>());
    return engine.Service<LayoutRegistry>();
}

LayoutRegistry* LayoutRegistry::Find(const Engine& engine) {
    return engine.HasService<LayoutRegistry>() ? &engine.Service<LayoutRegistry>() : nullptr;
}

LayoutRegistry* LayoutRegistry::Of(const Behaviour& behaviour) {
    // Attachment is checked first because the scene is reached through the scene object.
    if (!behaviour.IsAttached()) return nullptr;
    Scene* scene = behaviour.GetSceneObject().GetScene();
    return scene != nullptr ? &Install(scene->GetEngine()) : nullptr;
}

void LayoutRegistry::Add(Canvas& canvas) {
    AddTo(canvases_, canvas);
}
void LayoutRegistry::Remove(const Canvas& canvas) {
    RemoveFrom(canvases_, canvas);
}
void LayoutRegistry::Add(LayoutGroup& group) {
    AddTo(groups_, group);
}
void LayoutRegistry::Remove(const LayoutGroup& group) {
    RemoveFrom(groups_, group);
}
void LayoutRegistry::Add(ContentSizeFitter& fitter) {
    AddTo(fitters_, fitter);
}
void LayoutRegistry::Remove(const ContentSizeFitter& fitter) {
    RemoveFrom(fitters_, fitter);
}

const std::vector<Handle<Canvas>>& LayoutRegistry::canvases() {
    return Pruned(canvases_);
}
const std::vector<Handle<LayoutGroup>>& LayoutRegistry::groups() {
    return Pruned(groups_);
}
const std::vector<Handle<ContentSizeFitter>>& LayoutRegistry::fitters() {
    return Pruned(fitters_);
}

}  // namespace zindle::ui
