// Scene files place clip players and animators with their assets.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/ComponentTypes.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scenefile/SceneFile.h"

namespace zindle {
namespace {

// Holds assets of different kinds under their "bundle:asset" strings, so one resolver serves both
// the clip and the controller. A reference it does not hold gives null.
struct StageAssets : AssetResolver {
    std::map<std::string, std::shared_ptr<Object>> assets;
    std::shared_ptr<Object> Resolve(const AssetRef& ref, std::type_index) override {
        auto it = assets.find(ref.Describe());
        return it == assets.end() ? nullptr : it->second;
    }
};

TEST(AnimationSceneFileTest, PlacesAnAnimationAndAnAnimatorWithTheirAssets) {
    // Comes before the load because the scene text names its components by strings such as
    // "ZindleEngine.Animation".
    tovrin::app::RegisterComponentTypes();
    Engine engine;
    StageAssets stage;
    auto spin = std::make_shared<AnimationClip>();
    // The clip field carries no separate name, so IsPlaying("spin") below relies on the name set
    // here.
    spin->SetName("spin");
    spin->AddCurve({"", AnimatedProperty::RotationZ,
                    AnimationCurve({{0, 0}, {1, 90}}, AnimationCurve::Interpolation::Linear)});
    stage.assets["stage:spin"] = spin;
    // Neither state has a clip. Rest is first and no default is named, so play begins there, and
    // an exit time of 0 without conditions lets it move on to Go.
    auto controller = AnimatorController::Parse(
        R"({"states": [{"name": "Rest"}, {"name": "Go"}],
            "transitions": [{"from": "Rest", "to": "Go", "exitTime": 0}]})",
        "Hero.controller.json");
    stage.assets["stage:hero"] = controller;

    SceneFileOptions options;
    // The options keep a plain pointer, so the resolver has to outlive the load.
    options.assets = &stage;
    auto loaded = SceneFile::LoadScene(SceneFile::Parse(R"({"objects": [
        {"name": "Coin", "components": [{"type": "ZindleEngine.Animation", "fields": {
            "clip": {"asset": "spin", "bundle": "stage"}, "wrapMode": 2, "speed": 0.5}}]},
        {"name": "Hero", "components": [{"type": "ZindleEngine.Animator", "fields": {
            "controller": {"asset": "hero", "bundle": "stage"}}}]}]})",
                                                        "Stage.scene.json"),
                                       "Stage.scene.json", options);
    ASSERT_EQ(loaded.size(), 2u);
    // Three seconds at speed 0.5 are 1.5 seconds of clip. The clip lasts 1 second, so it is half
    // way through its second round and z is 45 of 90 degrees. Played once, it would have stopped
    // by now.
    for (int i = 0; i < 3; ++i) engine.Frame(1.0);

    auto animation = loaded[0]->GetComponent<Animation>();
    ASSERT_TRUE(animation);
    EXPECT_TRUE(animation->IsPlaying("spin")) << "a looping clip plays on";
    EXPECT_NEAR(loaded[0]->GetTransform().GetLocalEulerZ(), 45.0f, 1e-3f);  // 1.5 s at half speed
    auto animator = loaded[1]->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    // The same object that was put in the map, so the reference was resolved and not parsed anew.
    EXPECT_EQ(animator->controller, controller);
    EXPECT_EQ(animator->GetCurrentStateName(), "Go");
}

}  // namespace
}  // namespace zindle
