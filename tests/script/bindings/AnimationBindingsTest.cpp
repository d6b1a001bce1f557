// Keyframe animation from scripts: a clip player driven by name with a script listener for its
// events, and an animator's parameters set from a script.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "script/bindings/BindingFixture.h"

namespace tovrin {
namespace {

using zindle::SceneObject;
using zindle::lua::ScriptValue;

// A one-second clip that turns evenly about Z, so Turn(90) stands at 45 degrees after half a
// second. Turn(0) holds the angle at zero.
std::shared_ptr<zindle::AnimationClip> Turn(float degrees) {
    auto clip = std::make_shared<zindle::AnimationClip>();
    clip->AddCurve({"", zindle::AnimatedProperty::RotationZ,
                    zindle::AnimationCurve({{0, 0}, {1, degrees}},
                                           zindle::AnimationCurve::Interpolation::Linear)});
    return clip;
}

class AnimationBindingsTest : public test::BindingFixture {
  protected:
    // Steps of exactly 0.1 seconds let the tests count clip time in frames.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine().Frame(0.1);
    }
};

TEST_F(AnimationBindingsTest, AScriptPlaysClipsByNameAndHearsTheirEvents) {
    auto coin = SceneObject::Create("Coin");
    auto animation = coin->AddComponent<zindle::Animation>();
    animation->AddClip(Turn(90), "spin");
    animation->AddClip(Turn(0), "rest");
    scripts.SetGlobal("coin", ScriptValue::FromHandle(coin));
    // The event at 0.45 lies between the fourth frame (0.4) and the fifth (0.5). Its listener
    // starts a cross-fade from inside the callback, so the player must cope with being changed
    // while it delivers events.
    Eval(R"(
        anim = coin:GetComponent('ZindleEngine.Animation')
        anim:GetClip('spin'):AddEvent(0.45, 'Half', 'clink')
        Heard = {}
        anim:SetEventListener(function(name, text, number)
            Heard[#Heard + 1] = name .. ':' .. text .. ':' .. number
            anim:CrossFade('rest', 0.2)
        end)
        anim.wrapMode = ZindleEngine.WrapMode.Loop
        anim:Play('spin')
    )");
    Frames(5);
    // 0.5 seconds of 90 degrees per second; the fade has only just begun and does not yet pull the
    // angle towards 'rest'.
    EXPECT_NEAR(coin->GetTransform().GetLocalEulerZ(), 45.0f, 1e-3f);
    // The event was added without a number, which reaches the listener as the float 0 and prints
    // as 0.0.
    EXPECT_EQ(Eval("return table.concat(Heard, ',')").AsString(), "Half:clink:0.0");
    EXPECT_TRUE(Eval("return anim:IsPlaying('spin') and anim:IsPlaying('rest')").AsBool());
    // Two frames of 0.1 complete the fade of 0.2 seconds.
    Frames(2);
    EXPECT_FALSE(Eval("return anim:IsPlaying('spin')").AsBool()) << "faded out";
    EXPECT_THAT(ErrorOf("anim.wrapMode = 7"), ::testing::HasSubstr("unknown wrap mode 7"));
}

TEST_F(AnimationBindingsTest, AScriptSetsAnAnimatorsParametersAndJumpsToStates) {
    auto hero = SceneObject::Create("Hero");
    auto animator = hero->AddComponent<zindle::Animator>();
    // Run can be reached from Rest through the trigger, but no transition leads back.
    animator->controller = zindle::AnimatorController::Parse(
        R"({"parameters": [{"name": "Go", "type": "trigger"}],
            "states": [{"name": "Rest"}, {"name": "Run"}],
            "transitions": [{"from": "Rest", "to": "Run", "conditions": [{"parameter": "Go"}]}]})",
        "Hero.controller.json");
    scripts.SetGlobal("hero", ScriptValue::FromHandle(hero));
    Eval("animator = hero:GetComponent('ZindleEngine.Animator')");
    Frames(1);
    EXPECT_EQ(Eval("return animator:GetCurrentStateName()").AsString(), "Rest");
    Eval("animator:SetTrigger('Go')");
    // Setting the trigger only records it; the transition is taken when the next frame updates the
    // animator.
    Frames(1);
    EXPECT_TRUE(Eval("return animator:IsInState('Run')").AsBool());
    // Play needs neither a transition nor a frame: the state has changed by the time the call
    // returns.
    EXPECT_TRUE(Eval("return animator:Play('Rest')").AsBool());
    EXPECT_EQ(animator->GetCurrentStateName(), "Rest");
}

}  // namespace
}  // namespace tovrin
