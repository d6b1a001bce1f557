/*
 * Gives managers and views their route to the facade, the manager registry and the controller's
 * subscriptions. Each accessor passes its own cached handle and registry name to Cached, which
 * asks the facade only while that handle is empty. A manager registered late is therefore picked
 * up by the next call.
 */
#include "core/Base.h"

#include "assets/ObjectPoolManager.h"
#include "assets/ResourceManager.h"
#include "assets/SoundManager.h"
#include "core/NetworkManager.h"
#include "delivery/ThreadManager.h"
#include "script/LuaManager.h"
#include "script/TimerManager.h"

namespace tovrin {

AppFacade& Base::facade() {
    // Fetched on first use and then kept, unlike the manager handles, which are tested again on
    // each call.
    if (m_Facade == nullptr) m_Facade = &AppFacade::Instance();
    return *m_Facade;
}

zindle::Handle<LuaManager> Base::LuaManager() {
    return Cached(m_LuaMgr, ManagerName::Lua);
}

zindle::Handle<ResourceManager> Base::ResManager() {
    return Cached(m_ResMgr, ManagerName::Resource);
}

zindle::Handle<NetworkManager> Base::NetManager() {
    return Cached(m_NetMgr, ManagerName::Network);
}

zindle::Handle<SoundManager> Base::SoundManager() {
    return Cached(m_SoundMgr, ManagerName::Sound);
}

zindle::Handle<TimerManager> Base::TimerManager() {
    return Cached(m_TimerMgr, ManagerName::Timer);
}

zindle::Handle<ThreadManager> Base::ThreadManager() {
    return Cached(m_ThreadMgr, ManagerName::Thread);
}

zindle::Handle<ObjectPoolManager> Base::ObjPoolManager() {
    return Cached(m_ObjectPoolMgr, ManagerName::ObjectPool);
}

void Base::RegisterMessage(const std::shared_ptr<IView>& view,
                           const std::vector<std::string>& messages) {
    // Returning here keeps a view without names from getting a subscription entry in the
    // controller.
    if (messages.empty()) return;
    Controller::Instance().RegisterViewCommand(view, messages);
}

void Base::RemoveMessage(const std::shared_ptr<IView>& view,
                         const std::vector<std::string>& messages) {
    if (messages.empty()) return;
    Controller::Instance().RemoveViewCommand(view, messages);
}

}  // namespace tovrin
