// The services the player's host installs beside the engine, used the way a running game uses
// them.

#include "app/GameHost.h"

#include <gtest/gtest.h>

#include "platform/scene/Transform.h"
#include "platform/tween/TweenSystem.h"
#include "support/SystemFixture.h"

namespace tovrin::test {
namespace {

class GameHostTest : public SystemFixture {};

TEST_F(GameHostTest, TweensRunInTheHostsFramesWithTheConventionsOfTheGame) {
    ASSERT_TRUE(engine().HasService<zindle::TweenSystem>());
    auto& tweens = zindle::TweenSystem::Of(engine());
    auto moved = zindle::SceneObject::Create("Moved");
    auto& transform = moved->GetTransform();
    bool completed = false;
    tweens.MoveLocal(transform, {100, 0, 0}, 1.0f).OnComplete([&] { completed = true; });
    // A later tween of the same property wins for as long as both run.
    auto other = zindle::SceneObject::Create("Other");
    tweens.MoveLocal(other->GetTransform(), {0, 100, 0}, 1.0f);
    tweens.MoveLocal(other->GetTransform(), {0, -100, 0}, 0.5f);
    engine().Frame(0.0);
    for (int i = 0; i < 30; ++i) engine().Frame(1.0 / 60);
    // Out-quad by default: halfway through the time, three quarters of the way.
    EXPECT_NEAR(transform.GetLocalPosition().x, 75.0f, 0.5f);
    EXPECT_NEAR(other->GetTransform().GetLocalPosition().y, -100.0f, 1e-3);
    for (int i = 0; i < 31; ++i) engine().Frame(1.0 / 60);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(transform.GetLocalPosition().x, 100.0f);
}

TEST(GameHostLifeTest, EachHostHasATweenSystemOfItsOwn) {
    TempDir appData, data;
    {
        app::GameHost host(app::HostFolders{appData.Str(), data.Str()});
        EXPECT_TRUE(host.Engine().HasService<zindle::TweenSystem>());
    }
    app::GameHost again(app::HostFolders{appData.Str(), data.Str()});
    EXPECT_TRUE(again.Engine().HasService<zindle::TweenSystem>());
}

}  // namespace
}  // namespace tovrin::test
