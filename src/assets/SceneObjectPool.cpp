/*
 * Keeps idle copies of a template on a stack and lends them out again and again. The constructor
 * and ReturnObjectToPool both put copies away through Park, and NextAvailableObject hands out the
 * most recently parked copy that still exists. A lent copy is not tracked, so its holder has to
 * return it.
 */
#include "assets/SceneObjectPool.h"

#include "platform/base/Log.h"
#include "platform/scene/Clone.h"

namespace tovrin {

SceneObjectPool::SceneObjectPool(std::string name, const zindle::SceneObject& poolTemplate,
                                 int initCount, int max, zindle::Handle<zindle::Transform> root)
    : maxSize(max),
      poolSize(initCount),
      poolName(std::move(name)),
      poolRoot(std::move(root)),
      poolObjectTemplate(zindle::Handle<zindle::SceneObject>::FromRaw(
          const_cast<zindle::SceneObject*>(&poolTemplate))) {
    for (int i = 0; i < poolSize; ++i) {
        auto copy = zindle::Clone(poolTemplate);
        if (copy) Park(*copy);
    }
}

void SceneObjectPool::Park(zindle::SceneObject& copy) {
    copy.SetActive(false);
    availableObjStack.push(copy.Self());
    copy.GetTransform().SetParent(poolRoot, false);
}

zindle::Handle<zindle::SceneObject> SceneObjectPool::NextAvailableObject() {
    // Copies destroyed by someone else while idle are skipped.
    while (!availableObjStack.empty() && !availableObjStack.top()) availableObjStack.pop();
    // No copy is made here: with an initCount of 2, a third request before any return gets an
    // empty handle, so callers must test the result.
    if (availableObjStack.empty()) {
        zindle::Log::Warning("No object available & cannot grow pool: " + poolName);
        return {};
    }
    auto copy = availableObjStack.top();
    availableObjStack.pop();
    copy->SetActive(true);
    return copy;
}

void SceneObjectPool::ReturnObjectToPool(const std::string& pool,
                                         const zindle::Handle<zindle::SceneObject>& po) {
    if (poolName != pool) {
        zindle::Log::Error("Trying to add object to incorrect pool " + poolName + " ");
        return;
    }
    if (po) Park(*po);
}

}  // namespace tovrin
