// The sample content's start scene, loaded in-process: its fixed objects, its scene roots and
// the start-up it triggers.

#include <gtest/gtest.h>

#include "app/GameHost.h"
#include "core/AppFacade.h"
#include "core/DefultObjectManager.h"
#include "core/ManagerName.h"
#include "delivery/GameManager.h"
#include "platform/scene/Scene.h"
#include "script/LuaManager.h"
#include "support/TempDir.h"

namespace tovrin::test {
namespace {

TEST(StartSceneTest, RootsAreSetAndTheFirstFrameStartsUpTheManagers) {
    TempDir data;
    app::GameHost host({std::string(TOVRIN_BINARY_DIR) + "/game", data.Str()});
    host.LoadStartScene();

    auto registry = DefultObjectManager::getInstance();
    ASSERT_TRUE(registry);  // creation steps ran during the load
    EXPECT_EQ(registry->LoadingRoot->GetName(), "LoadingRoot");
    EXPECT_EQ(registry->GetUIRoot()->GetName(), "UICamera");
    EXPECT_EQ(registry->GuideUI->GetName(), "GuideUI");
    EXPECT_EQ(registry->width, 1080);
    EXPECT_EQ(registry->height, 1920);
    EXPECT_FALSE(AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua));

    host.Engine().Frame(1.0 / 60);  // Main's start step
    auto& facade = AppFacade::Instance();
    auto game = facade.GetManager<GameManager>(ManagerName::Game);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->GetSceneObject().GetName(), "GameManager");
    EXPECT_TRUE(facade.GetManager<LuaManager>(ManagerName::Lua));
}

}  // namespace
}  // namespace tovrin::test
