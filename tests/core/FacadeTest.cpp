/*
 * Checks the application facade: how start-up fills a host object with managers, how managers are
 * registered, found and removed by name, and how messages reach the status view. Each test first
 * makes the host object, because managers are added to it as components. The tests then compare
 * what the facade returns for a name with what the host really holds. A lookup has three outcomes
 * here: the manager, an empty handle, or a cast error when the name belongs to another type.
 */
#include "core/Facade.h"

#include <gtest/gtest.h>

#include "assets/SoundManager.h"
#include "core/AppFacade.h"
#include "core/AppView.h"
#include "core/ManagerName.h"
#include "core/NetworkManager.h"
#include "core/NotiConst.h"
#include "delivery/GameManager.h"
#include "script/LuaManager.h"
#include "script/TimerManager.h"
#include "support/SystemFixture.h"

namespace tovrin {
namespace {

// Exposes the cached manager accessors that managers and views use.
class ProbeBase : public Base {
  public:
    using Base::NetManager;
    using Base::SoundManager;
};

class FacadeTest : public test::SystemFixture {
  protected:
    AppFacade& facade() { return AppFacade::Instance(); }
};

TEST_F(FacadeTest, StartUpCreatesTheNineManagersInOrderOnce) {
    auto host = MakeHostObject();
    facade().StartUp();
    // If the start-up command were still bound, this call could add the managers a second time and
    // the list below would hold more than nine names.
    facade().StartUp();  // unbound by now: reaches no command

    std::vector<std::string> kinds;
    for (auto& component : host->Components()) {
        // Components that are not managers fail the cast and are left out, so only the managers
        // and their order are compared.
        if (auto manager = std::dynamic_pointer_cast<Manager>(component)) {
            kinds.push_back(manager->TypeName());
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"LuaManager", "PanelManager", "SoundManager",
                                               "TimerManager", "ResourceManager", "ThreadManager",
                                               "ObjectPoolManager", "TipsManager", "GameManager"}));
    // The key is not always the type name: the component that reports itself as TimerManager is
    // registered under "TimeManager".
    EXPECT_TRUE(facade().GetManager<TimerManager>("TimeManager"));
    EXPECT_FALSE(facade().GetManager<NetworkManager>(ManagerName::Network));
    EXPECT_FALSE(facade().HasCommand(NotiConst::START_UP));
    EXPECT_TRUE(facade().HasCommand(NotiConst::DISPATCH_MESSAGE));
}

TEST_F(FacadeTest, FirstRegistrationWinsAndExistingManagerIsReturned) {
    auto host = MakeHostObject();
    auto first = host->AddComponent<SoundManager>();
    auto second = host->AddComponent<SoundManager>();
    facade().AddManager("SoundManager", first);
    // The two-argument form registers an object that already exists. The name is taken by now, so
    // this call changes nothing.
    facade().AddManager("SoundManager", second);
    EXPECT_EQ(facade().GetManager<SoundManager>("SoundManager"), first);

    auto before = host->Components().size();
    // The template form creates a component only for a free name. Here it has to return the first
    // manager, and the unchanged component count shows that nothing was created and then dropped.
    EXPECT_EQ(facade().AddManager<SoundManager>("SoundManager"), first);
    EXPECT_EQ(host->Components().size(), before);
}

TEST_F(FacadeTest, ANameTakenByAnEmptyOrDestroyedObjectStaysTaken) {
    auto host = MakeHostObject();
    auto dead = host->AddComponent<SoundManager>();
    auto live = host->AddComponent<SoundManager>();
    scene().DestroyImmediate(*dead);
    facade().AddManager("Dead", dead);
    facade().AddManager("Empty", {});
    // A name is taken by having an entry, whatever state the entry's object is in. Adding the live
    // manager is therefore ignored, and the lookup still yields an empty handle.
    for (const char* name : {"Dead", "Empty"}) {
        facade().AddManager(name, live);
        EXPECT_FALSE(facade().GetManager<SoundManager>(name)) << name;
    }
}

TEST_F(FacadeTest, ManagerOfAnotherKindIsACastFailure) {
    auto host = MakeHostObject();
    facade().AddManager<SoundManager>("SoundManager");
    // A name held by another type is reported by an exception in both calls, while an unknown name
    // gives just an empty handle. Callers can thus tell the two cases apart.
    EXPECT_THROW(facade().GetManager<LuaManager>("SoundManager"), ManagerCastError);
    EXPECT_THROW(facade().AddManager<LuaManager>("SoundManager"), ManagerCastError);
    EXPECT_FALSE(facade().GetManager<LuaManager>("Nobody"));
}

TEST_F(FacadeTest, RemovedManagerIsDestroyedAndCachesLookItUpAgain) {
    auto host = MakeHostObject();
    facade().AddManager<SoundManager>("SoundManager");
    auto probe = host->AddComponent<ProbeBase>();
    auto sound = probe->SoundManager();
    ASSERT_TRUE(sound);

    facade().RemoveManager("SoundManager");
    // A frame is run so that the removal has taken full effect before the old handle is tested.
    engine().Frame(1.0 / 60);
    EXPECT_FALSE(sound);
    EXPECT_FALSE(facade().GetManager<SoundManager>("SoundManager"));
    // The probe looked the manager up before the removal, so its cached handle is dead now. It has
    // to ask the facade again and get an empty result, as it does for the network manager, which
    // was not registered.
    EXPECT_FALSE(probe->SoundManager());
    EXPECT_FALSE(probe->NetManager());

    // A new registration is found again by the same cache.
    facade().AddManager<SoundManager>("SoundManager");
    EXPECT_TRUE(probe->SoundManager());
}

TEST_F(FacadeTest, StatusViewOnGlobalGeneratorShowsTheLatestText) {
    MakeHostObject();
    // This object has to exist before StartUp, which puts the status view on it.
    auto generator = zindle::SceneObject::Create("GlobalGenerator");
    facade().StartUp();
    auto view = generator->GetComponent<AppView>();
    ASSERT_TRUE(view);

    facade().SendMessageCommand(NotiConst::UPDATE_MESSAGE, "正在解包文件:>a.txt");
    facade().SendMessageCommand(NotiConst::UPDATE_PROGRESS);  // no body: text unchanged
    EXPECT_EQ(view->Text(), "正在解包文件:>a.txt");

    // Labels are gathered while a frame is drawn, so one has to run before they are read. The
    // message is in the last of the six labels, 960 wide, while the label at index 3 is 900 wide.
    engine().Frame(1.0 / 60);
    const auto& labels = engine().GuiLabels();
    ASSERT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels.back().text, "正在解包文件:>a.txt");
    EXPECT_EQ(labels.back().rect, (zindle::Rect{10, 120, 960, 50}));
    EXPECT_EQ(labels[3].rect.width, 900);
}

}  // namespace
}  // namespace tovrin
