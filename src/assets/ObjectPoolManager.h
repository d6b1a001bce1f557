#pragma once
// Named pools of template copies, kept under one "ObjectPool" object below the manager.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/SceneObjectPool.h"
#include "core/Base.h"

namespace tovrin {

class ObjectPoolManager : public Manager {
  public:
    /// A new pool registered under the name; an earlier pool of that name is replaced (its
    /// copies stay where they are). The replaced pool is kept while the manager lives, so a
    /// reference to it stays usable.
    SceneObjectPool& CreatePool(const std::string& poolName, int initSize, int maxSize,
                                const zindle::SceneObject& poolTemplate);
    /// The pool, or nullptr.
    SceneObjectPool* GetPool(const std::string& poolName);
    /// An active copy from the pool, or nothing (with the log lines of why).
    zindle::Handle<zindle::SceneObject> Get(const std::string& poolName);
    /// Gives a copy back to its pool.
    void Release(const std::string& poolName, const zindle::Handle<zindle::SceneObject>& go);

    std::string TypeName() const override { return "ObjectPoolManager"; }

  private:
    /// The root the idle copies live under, made on first use (again if it was destroyed).
    zindle::Handle<zindle::Transform> PoolRootObject();

    zindle::Handle<zindle::Transform> m_PoolRootObject;
    std::map<std::string, std::shared_ptr<void>> m_ObjectPools;
    std::map<std::string, std::unique_ptr<SceneObjectPool>> m_SceneObjectPools;
    std::vector<std::unique_ptr<SceneObjectPool>> m_ReplacedPools;
};

}  // namespace tovrin
