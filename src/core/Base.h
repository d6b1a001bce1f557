#pragma once
// The behaviour that managers and views derive from: cached access to the facade and to the
// managers, refreshed when a cached manager has been destroyed.

#include <string>
#include <vector>

#include "core/AppFacade.h"
#include "core/ManagerName.h"
#include "platform/scene/Behaviour.h"

namespace tovrin {

class LuaManager;
class ResourceManager;
class NetworkManager;
class SoundManager;
class TimerManager;
class ThreadManager;
class ObjectPoolManager;
class IView;

class Base : public zindle::Behaviour {
  public:
    std::string TypeName() const override { return "Base"; }

  protected:
    AppFacade& facade();
    zindle::Handle<tovrin::LuaManager> LuaManager();
    zindle::Handle<tovrin::ResourceManager> ResManager();
    /// Always empty: no network manager is ever registered.
    zindle::Handle<tovrin::NetworkManager> NetManager();
    zindle::Handle<tovrin::SoundManager> SoundManager();
    zindle::Handle<tovrin::TimerManager> TimerManager();
    zindle::Handle<tovrin::ThreadManager> ThreadManager();
    zindle::Handle<tovrin::ObjectPoolManager> ObjPoolManager();

    /// Subscribes the view to the names; nothing when the list is empty.
    void RegisterMessage(const std::shared_ptr<IView>& view,
                         const std::vector<std::string>& messages);
    void RemoveMessage(const std::shared_ptr<IView>& view,
                       const std::vector<std::string>& messages);

  private:
    template <class T>
    zindle::Handle<T> Cached(zindle::Handle<T>& cache, const char* name) {
        if (!cache) cache = facade().GetManager<T>(name);
        return cache;
    }

    AppFacade* m_Facade = nullptr;
    zindle::Handle<tovrin::LuaManager> m_LuaMgr;
    zindle::Handle<tovrin::ResourceManager> m_ResMgr;
    zindle::Handle<tovrin::NetworkManager> m_NetMgr;
    zindle::Handle<tovrin::SoundManager> m_SoundMgr;
    zindle::Handle<tovrin::TimerManager> m_TimerMgr;
    zindle::Handle<tovrin::ThreadManager> m_ThreadMgr;
    zindle::Handle<tovrin::ObjectPoolManager> m_ObjectPoolMgr;
};

/// Base of every manager of the registry.
class Manager : public Base {
  public:
    std::string TypeName() const override { return "Manager"; }
};

}  // namespace tovrin
