/*
 * Sets the program up in three steps: the view component, the command for dispatched messages,
 * then the managers. The triggering message is ignored, so sending the notification is all that
 * counts.
 */
#include "core/StartUpCommand.h"

#include "assets/ObjectPoolManager.h"
#include "assets/ResourceManager.h"
#include "assets/SoundManager.h"
#include "core/AppFacade.h"
#include "core/AppView.h"
#include "core/ManagerName.h"
#include "core/NotiConst.h"
#include "core/Util.h"
#include "delivery/GameManager.h"
#include "delivery/ThreadManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "script/LuaManager.h"
#include "script/TimerManager.h"
#include "ui/PanelManager.h"
#include "ui/TipsManager.h"

namespace tovrin {

void StartUpCommand::Execute(const IMessage&) {
    if (!Util::CheckEnvironment()) return;
    // A scene without this object gets no view, and the start-up carries on.
    if (auto generator = zindle::Engine::Current().GetScene().Find("GlobalGenerator")) {
        generator->AddComponent<AppView>();
    }
    auto& facade = AppFacade::Instance();
    facade.RegisterCommand(NotiConst::DISPATCH_MESSAGE, MakeCommandKind<SocketCommand>());
    // A new manager that the boot needs belongs above GameManager, whose creation may already run
    // scripts to ask for the content version. Each name must stay paired with its type, because
    // lookups go by name.
    facade.AddManager<LuaManager>(ManagerName::Lua);
    facade.AddManager<PanelManager>(ManagerName::Panel);
    facade.AddManager<SoundManager>(ManagerName::Sound);
    facade.AddManager<TimerManager>(ManagerName::Timer);
    facade.AddManager<ResourceManager>(ManagerName::Resource);
    facade.AddManager<ThreadManager>(ManagerName::Thread);
    facade.AddManager<ObjectPoolManager>(ManagerName::ObjectPool);
    facade.AddManager<TipsManager>(ManagerName::Tips);
    facade.AddManager<GameManager>(ManagerName::Game);
}

}  // namespace tovrin
