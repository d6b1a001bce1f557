// Stage templates written as scene files: the gameplay components' registered fields, and their
// references following the copy when a template is cloned.

#include <gtest/gtest.h>

#include "platform/scene/Clone.h"
#include "platform/scenefile/SceneFile.h"
#include "support/StageFixture.h"

namespace tovrin {
namespace {

// The values differ from the defaults that the stage's own tests rely on, such as 45 against 300 s
// for the wave period, so a field that was not read shows up. attackVal is 2^53 + 1, the first
// integer a double can't hold, which catches a detour through floating point. References are paths
// from the root; they may point to objects further down in the text, and Ball's tail points to
// Ball itself.
constexpr const char* kStageTemplate = R"({"objects": [{"name": "Stage",
  "components": [{"type": "MainControl", "fields": {
    "Maps": {"ref": "Stage/Maps"}, "TxtMoney": {"ref": "Stage/Money"},
    "OperLaunch": {"ref": "Stage/Oper"}, "GoldCoinModle": {"ref": "Stage/Coin"},
    "IsSuspendGame": true, "fishsPeriod": 45, "fishsDuration": 12, "specialFishPeriod": 30,
    "bigFishPeriod": 20}}],
  "children": [
    {"name": "Maps"}, {"name": "Money"}, {"name": "Coin", "active": false}, {"name": "Bullets"},
    {"name": "Ball", "tag": "Bullet", "active": false,
     "components": [{"type": "Bullet", "fields": {"m_speed": 2.5, "tail": {"ref": "Stage/Ball"}}}]},
    {"name": "Oper", "components": [{"type": "TankController", "fields": {
      "isOper": true, "SkillId": 2, "shootRate": 0.5, "delayedLaunchTime": 0.25,
      "attackVal": 9007199254740993, "defaultRotation": 15, "isRandomLaunching": true,
      "IsLaunchRotation": true, "operButtleModel": {"ref": "Stage/Ball"},
      "ballParent": {"ref": "Stage/Bullets"}, "tankLevel": 3}}]}
  ]}]})";

// Adds nothing to the stage fixture; the test loads a second stage of its own from the text above.
class GameplayComponentTypesTest : public test::StageFixture {};

// The text is parsed, built into a template and cloned, and all checks are made on the clone. A
// field counts as loaded only if it survived both the reading and the copying.
TEST_F(GameplayComponentTypesTest, AStageTemplateLoadsAndItsReferencesFollowTheCopy) {
    auto model = zindle::SceneFile::LoadTemplate(zindle::SceneFile::Parse(kStageTemplate, "Stage"),
                                                 "Stage.prefab.json");
    auto copy = zindle::Clone(*model);
    auto main = copy->GetComponent<MainControl>();
    // Fatal, because the lines below go through this handle.
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->IsSuspendGame);
    EXPECT_FLOAT_EQ(main->fishsPeriod, 45.0f);
    EXPECT_FLOAT_EQ(main->fishsDuration, 12.0f);
    EXPECT_FLOAT_EQ(main->specialFishPeriod, 30.0f);
    EXPECT_FLOAT_EQ(main->bigFishPeriod, 20.0f);
    // Addresses are compared, not names: the template has a Maps node of the same name, and a
    // reference still pointing there would pass a name check.
    EXPECT_EQ(main->Maps.Get(), copy->GetTransform().Find("Maps").Get());
    EXPECT_EQ(main->TxtMoney->GetName(), "Money");
    // Going up from the coin has to end at the copy's own root.
    EXPECT_EQ(&main->GoldCoinModle->GetTransform().GetParent()->GetSceneObject(), copy.Get());
    auto cannon = main->OperLaunch->GetComponent<TankController>();
    ASSERT_TRUE(cannon);
    EXPECT_TRUE(cannon->isOper);
    EXPECT_EQ(cannon->SkillId, 2);
    EXPECT_FLOAT_EQ(cannon->shootRate, 0.5f);
    EXPECT_FLOAT_EQ(cannon->delayedLaunchTime, 0.25f);
    // Compared as an integer, so a value rounded to ...992 would fail.
    EXPECT_EQ(cannon->attackVal, 9007199254740993);
    EXPECT_FLOAT_EQ(cannon->defaultRotation, 15.0f);
    EXPECT_TRUE(cannon->isRandomLaunching);
    EXPECT_TRUE(cannon->IsLaunchRotation);
    EXPECT_EQ(cannon->tankLevel, 3);
    EXPECT_EQ(cannon->ballParent.Get(), copy->GetTransform().Find("Bullets").Get());
    auto ball = cannon->operButtleModel;
    ASSERT_TRUE(ball);
    // Objects of a template are detached from the scene while those of the clone are in it, so
    // this tells the two balls apart.
    EXPECT_FALSE(ball->IsDetached()) << "the copy's own projectile template";
    auto bullet = ball->GetComponent<Bullet>();
    EXPECT_FLOAT_EQ(bullet->m_speed, 2.5f);
    // A reference from an object to itself must also move to the copy.
    EXPECT_EQ(bullet->tail.Get(), &ball->GetTransform());
}

}  // namespace
}  // namespace tovrin
