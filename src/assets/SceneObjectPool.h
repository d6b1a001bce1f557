#pragma once
// A named pool of copies of a template scene object, handed out and taken back instead of being
// made and destroyed. The pool never grows beyond the copies it made at creation.

#include <stack>
#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovrin {

class SceneObjectPool {
  public:
    /// Makes `initCount` inactive copies of the template under `root`.
    SceneObjectPool(std::string poolName, const zindle::SceneObject& poolObjectTemplate,
                    int initCount, int maxSize, zindle::Handle<zindle::Transform> root);

    /// The top idle copy, activated; nothing (with a warning) when none is idle.
    zindle::Handle<zindle::SceneObject> NextAvailableObject();
    /// Takes a copy back when `pool` names this pool; otherwise logs an error and leaves the copy
    /// where it is. An absent copy is ignored.
    void ReturnObjectToPool(const std::string& pool, const zindle::Handle<zindle::SceneObject>& po);

    const std::string& PoolName() const { return poolName; }
    std::size_t IdleCount() const { return availableObjStack.size(); }

  private:
    void Park(zindle::SceneObject& copy);

    /// Kept as given: the pool never grows, so nothing reads it.
    [[maybe_unused]] int maxSize;
    int poolSize;
    std::string poolName;
    zindle::Handle<zindle::Transform> poolRoot;
    zindle::Handle<zindle::SceneObject> poolObjectTemplate;
    std::stack<zindle::Handle<zindle::SceneObject>> availableObjStack;
};

/// A record describing a pool; declared with the pools, read and written by nothing.
struct PoolInfo {
    std::string poolName;
    /// `template` (a reserved word here).
    zindle::Handle<zindle::SceneObject> template_;
    int poolSize = 0;
    bool fixedSize = false;
};

}  // namespace tovrin
