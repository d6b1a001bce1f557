/*
 * Keeps named object pools under one shared root transform and passes Get and Release to the pool
 * registered under the name. An unknown name is logged, and the call then does nothing further.
 */
#include "assets/ObjectPoolManager.h"

#include "platform/base/Log.h"

namespace tovrin {

zindle::Handle<zindle::Transform> ObjectPoolManager::PoolRootObject() {
    if (!m_PoolRootObject) {
        auto root = zindle::SceneObject::Create("ObjectPool");
        root->GetTransform().SetParent(&GetTransform(), true);
        // Set after parenting, so the root ends with unit scale at the manager's own position
        // whatever the change of parent did to them.
        root->GetTransform().SetLocalScale(glm::vec3(1.0f));
        root->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        m_PoolRootObject = zindle::Handle<zindle::Transform>::FromRaw(&root->GetTransform());
    }
    return m_PoolRootObject;
}

SceneObjectPool& ObjectPoolManager::CreatePool(const std::string& poolName, int initSize,
                                               int maxSize,
                                               const zindle::SceneObject& poolTemplate) {
    // Built before the map is touched: if construction throws, an earlier pool of that name stays
    // registered.
    auto pool = std::make_unique<SceneObjectPool>(poolName, poolTemplate, initSize, maxSize,
                                                  PoolRootObject());
    // A new name gets an empty slot here, which is how the next test tells it from a replacement.
    auto& slot = m_SceneObjectPools[poolName];
    // A replaced pool lives on with the manager: references handed out for it stay good.
    if (slot) m_ReplacedPools.push_back(std::move(slot));
    slot = std::move(pool);
    return *slot;
}

SceneObjectPool* ObjectPoolManager::GetPool(const std::string& poolName) {
    auto found = m_SceneObjectPools.find(poolName);
    return found == m_SceneObjectPools.end() ? nullptr : found->second.get();
}

zindle::Handle<zindle::SceneObject> ObjectPoolManager::Get(const std::string& poolName) {
    auto* pool = GetPool(poolName);
    if (pool == nullptr) {
        zindle::Log::Error("Invalid pool name specified: " + poolName);
        return {};
    }
    // An empty result is only warned about and still returned, so callers must check the handle.
    auto copy = pool->NextAvailableObject();
    if (!copy) {
        zindle::Log::Warning("No object available in pool. Consider setting fixedSize to false.: " +
                             poolName);
    }
    return copy;
}

void ObjectPoolManager::Release(const std::string& poolName,
                                const zindle::Handle<zindle::SceneObject>& go) {
    auto* pool = GetPool(poolName);
    if (pool == nullptr) {
        zindle::Log::Warning("No pool available with name: " + poolName);
        return;
    }
    pool->ReturnObjectToPool(poolName, go);
}

}  // namespace tovrin
