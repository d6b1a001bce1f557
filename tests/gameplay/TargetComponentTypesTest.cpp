// Targets and race templates written as scene files: the registered fields, and references that
// follow the copy when a template is cloned.

#include <gtest/gtest.h>

#include "gameplay/RankShip.h"
#include "platform/scene/Clone.h"
#include "platform/scenefile/SceneFile.h"
#include "support/SystemFixture.h"

namespace tovrin {
namespace {

// Loads a race from JSON, clones it and checks the ship found in the clone. The ship's references
// lead both to its own children and to BG, a sibling outside its subtree, and each must end inside
// the copy. Speed and BGSpped differ from the 0.5 that initdata sets, so a reset during loading or
// cloning would show.
constexpr const char* kRaceTemplate = R"({"objects": [{"name": "Race", "children": [
  {"name": "BG"},
  {"name": "Ship", "components": [{"type": "RankShip", "fields": {
    "Speed": 0.75, "IsNPC": true, "IsStart": true, "FishNum": 3, "BGSpped": 0.25,
    "Tips": {"ref": "Race/Ship/Tips"}, "TapSkeleton": {"ref": "Race/Ship/Tap"},
    "BG": {"ref": "Race/BG"}}}],
   "children": [{"name": "Tips"}, {"name": "Tap", "active": false}]}
  ]}]})";

class TargetComponentTypesTest : public test::SystemFixture {};

TEST_F(TargetComponentTypesTest, ARaceTemplateLoadsAndItsReferencesFollowTheCopy) {
    auto model = zindle::SceneFile::LoadTemplate(zindle::SceneFile::Parse(kRaceTemplate, "Race"),
                                                 "Race.prefab.json");
    auto copy = zindle::Clone(*model);
    // The ship is a child of the copied root, so its component has to be fetched through that
    // child.
    auto ship = copy->GetTransform().Find("Ship")->GetSceneObject().GetComponent<RankShip>();
    ASSERT_TRUE(ship);
    EXPECT_FLOAT_EQ(ship->Speed, 0.75f);
    EXPECT_TRUE(ship->IsNPC);
    EXPECT_TRUE(ship->IsStart);
    EXPECT_EQ(ship->FishNum, 3);
    EXPECT_FLOAT_EQ(ship->BGSpped, 0.25f);
    // Compared by address: the template's Tips has the same name, so a name check could not tell
    // the two apart.
    EXPECT_EQ(ship->Tips.Get(), &copy->GetTransform().Find("Ship/Tips")->GetSceneObject());
    EXPECT_EQ(ship->TapSkeleton->GetName(), "Tap");
    EXPECT_EQ(ship->BG.Get(), copy->GetTransform().Find("BG").Get());
}

}  // namespace
}  // namespace tovrin
