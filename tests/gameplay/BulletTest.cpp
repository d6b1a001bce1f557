// Projectiles under real Box2D: the nose on the velocity, the removal at walls, targets and the
// play-area edge, and bounces off everything else.

#include "gameplay/Bullet.h"

#include <gtest/gtest.h>

#include "core/DefultObjectManager.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Scene.h"
#include "platform/system/Application.h"
#include "support/StageFixture.h"

namespace tovrin {
namespace {

using zindle::SceneObject;

class BulletTest : public test::StageFixture {
  protected:
    /// A live projectile at `position` flying at `velocity`.
    zindle::Handle<Bullet> Launch(glm::vec2 position, glm::vec2 velocity) {
        auto object = zindle::Clone(*bulletModel, bullets.Get());
        object->GetTransform().SetLocalPosition({position.x, position.y, 0});
        object->GetComponent<zindle::Rigidbody2D>()->setVelocity(velocity);
        return object->GetComponent<Bullet>();
    }

    /// A static box tagged `tag` with a recorder.
    zindle::Handle<test::ContactRecorder> Obstacle(const std::string& tag, glm::vec2 position) {
        auto object = test::MakeBox(tag + "Box", position, {100, 100}, std::nullopt);
        object->SetTag(tag);
        object->GetComponent<zindle::BoxCollider2D>()->setBounciness(1.0f);
        return object->AddComponent<test::ContactRecorder>(&contacts);
    }

    std::vector<test::ContactEvent> contacts;
};

TEST_F(BulletTest, TheNoseFollowsTheVelocity) {
    struct Case {
        glm::vec2 velocity;
        float angle;
    };
    const Case cases[] = {{{0, 300}, 0}, {{300, 300}, -45}, {{-300, 0}, 90}, {{0, -300}, 180}};
    for (const auto& c : cases) {
        auto bullet = Launch({0, 0}, c.velocity);
        Steps(1);
        EXPECT_NEAR(Angle(*bullet), c.angle, 1e-3) << c.velocity.x << "," << c.velocity.y;
        scene().DestroyImmediate(bullet->GetSceneObject());
    }
}

TEST_F(BulletTest, WallsAndTargetsRemoveItWhileTheTargetStillReadsTheAttack) {
    for (const char* tag : {"BulletWall", "Enemy"}) {
        contacts.clear();
        auto obstacle = Obstacle(tag, {0, 200});
        std::int64_t readAttack = -1;
        obstacle->onContact = [&](const zindle::ContactInfo& info) {
            readAttack = info.other->GetComponent<Bullet>()->GetAttack();
        };
        auto bullet = Launch({0, 0}, {0, 1000});
        bullet->SetAttack(9'000'000'000);
        auto object = bullet->GetSceneObjectHandle();
        for (int i = 0; i < 30 && contacts.empty(); ++i) Steps(1);
        ASSERT_EQ(contacts.size(), 1u) << tag;
        EXPECT_EQ(readAttack, 9'000'000'000) << tag;
        EXPECT_FALSE(object) << tag << ": gone after the step";
        scene().DestroyImmediate(obstacle->GetSceneObject());
    }
}

TEST_F(BulletTest, OtherObstaclesBounceIt) {
    Obstacle("Untagged", {0, 200});
    auto bullet = Launch({0, 0}, {0, 1000});
    Steps(30);
    ASSERT_TRUE(bullet);
    EXPECT_LT(bullet->GetComponent<zindle::Rigidbody2D>()->velocity().y, -900.0f);
    EXPECT_NEAR(std::abs(Angle(*bullet)), 180.0f, 1e-2) << "the nose turned round";
}

TEST_F(BulletTest, AShotThatStaysLevelForFiveSecondsIsSpent) {
    // 100 scene units make a metre: below 10 units a second up or down it flies level. The
    // stage has no gravity, so each keeps its velocity between the cases' walls-free steps.
    struct Case {
        glm::vec2 velocity;
        bool spent;
    };
    const Case cases[] = {
        {{0, 0}, true},     {{5, -5}, true},   {{600, 0}, true},  {{-600, 9}, true},
        {{600, 11}, false}, {{0, -11}, false}, {{0, 300}, false},
    };
    for (const auto& c : cases) {
        auto bullet = Launch({0, 0}, c.velocity);
        Steps(250);  // 5 s: not yet
        ASSERT_TRUE(bullet) << c.velocity.x << "," << c.velocity.y;
        Steps(2);
        EXPECT_NE(static_cast<bool>(bullet), c.spent) << c.velocity.x << "," << c.velocity.y;
        if (bullet) scene().DestroyImmediate(bullet->GetSceneObject());
    }
    // Level flight counts in a row: a vertical bounce starts it afresh.
    auto bullet = Launch({0, 0}, {600, 0});
    Steps(200);
    bullet->GetComponent<zindle::Rigidbody2D>()->setVelocity({600, -50});
    Steps(1);
    bullet->GetComponent<zindle::Rigidbody2D>()->setVelocity({600, 0});
    Steps(200);
    EXPECT_TRUE(bullet);
}

TEST_F(BulletTest, NoShotFliesLongerThanThirtySeconds) {
    // No registry, so no play area: only the flight time ends it.
    auto bullet = Launch({0, 0}, {0, 300});
    Steps(1490);
    ASSERT_TRUE(bullet);
    Steps(20);
    EXPECT_FALSE(bullet);
}

TEST_F(BulletTest, ThePlayAreaIsTheLargerOfScreenAndRegistryAndNeedsTheRegistry) {
    zindle::Application::Of(engine()).setScreenSize(720, 1280);
    // Without the scene-roots registry nothing is removed, however far out.
    auto far = Launch({5000, 0}, {0, 0});
    Steps(1);
    EXPECT_TRUE(far);
    scene().DestroyImmediate(far->GetSceneObject());

    SceneObject::Create("DefultObjectManager")->AddComponent<DefultObjectManager>();
    ASSERT_TRUE(DefultObjectManager::getInstance());
    struct Case {
        glm::vec2 local;
        bool stays;
    };
    const Case cases[] = {
        {{1080, 0}, true},   {{-1080, 0}, true},  {{1081, 0}, false},
        {{-1081, 0}, false}, {{0, 1920}, true},   {{0, -1920}, true},
        {{0, 1921}, false},  {{0, -1921}, false}, {{1000, 1900}, true},
    };
    for (const auto& c : cases) {
        auto bullet = Launch(c.local, {0, 0});
        Steps(1);
        EXPECT_EQ(static_cast<bool>(bullet), c.stays) << c.local.x << "," << c.local.y;
        if (bullet) scene().DestroyImmediate(bullet->GetSceneObject());
    }
}

}  // namespace
}  // namespace tovrin
