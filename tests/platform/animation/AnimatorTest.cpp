/*
 * Runs an Animator over a small state machine and checks how parameters, triggers, exit times and
 * fades move it between states. The fixture parses the machine afresh for each test and gives the
 * states clips that write x, so x shows which state plays and how far. Tests set parameters
 * between frames and look at the state after the next one. The remaining tests cover the
 * controller file itself: the messages for damaged files, and loading through a resolver that
 * supplies the clips.
 */
#include "platform/animation/Animator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/animation/AnimationClip.h"
#include "platform/base/Log.h"
#include "platform/resource/AssetDecoder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace zindle {
namespace {

using ::testing::HasSubstr;

constexpr double kAnimatorFrame = 0.1;

// The order matters: the fixture gives out clips by state index, and a test reaches the Idle to
// Walk transition as number 0. Lives must not start at 0, or the transition from "*" would lead
// straight to Dead. A bool or trigger condition needs no mode, while the numeric ones name theirs.
const char* const kMachine = R"({
    "parameters": [{"name": "Run", "type": "bool"}, {"name": "Speed", "type": "float"},
                   {"name": "Lives", "type": "int", "default": 3},
                   {"name": "Jump", "type": "trigger"}],
    "states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Sprint"}, {"name": "Jump"},
               {"name": "Dead"}],
    "transitions": [
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Run"}]},
        {"from": "Walk", "to": "Sprint",
         "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 5}]},
        {"from": "*", "to": "Dead",
         "conditions": [{"parameter": "Lives", "mode": "equals", "threshold": 0}]},
        {"from": "Idle", "to": "Jump", "conditions": [{"parameter": "Jump"}]},
        {"from": "Jump", "to": "Idle", "exitTime": 1}
    ]
})";

// x from `from` to `to` over `seconds`, straight.
std::shared_ptr<AnimationClip> Move(float from, float to, float seconds = 1.0f) {
    // With equal ends, such as Move(1, 1), the clip simply holds x at that value.
    auto clip = std::make_shared<AnimationClip>();
    clip->AddCurve(
        {"", AnimatedProperty::PositionX,
         AnimationCurve({{0, from}, {seconds, to}}, AnimationCurve::Interpolation::Linear)});
    return clip;
}

class AnimatorTest : public ::testing::Test {
  protected:
    Engine engine;
    Handle<SceneObject> object = SceneObject::Create("Hero");
    Handle<Animator> animator = object->AddComponent<Animator>();

    // Parsing here and not once for the whole suite lets a test change its controller, as the fade
    // test does, without touching the others.
    void SetUp() override {
        auto controller = AnimatorController::Parse(kMachine, "Hero.controller.json");
        // Each state holds x at its own value; Jump moves it from 0 to 10 in half a second.
        const float holds[] = {0, 1, 2, 0, 99};
        // Goes by the order of the states in kMachine, so holds needs a value for each of them; a
        // state added there needs one here as well.
        for (std::size_t i = 0; i < controller->states.size(); ++i)
            controller->states[i].clip = Move(holds[i], holds[i]);
        // Replaces the clip just given to state 3, Jump.
        controller->states[3].clip = Move(0, 10, 0.5f);
        animator->controller = controller;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(kAnimatorFrame);
    }
    float X() const { return object->GetTransform().GetLocalPosition().x; }
};

TEST_F(AnimatorTest, ParametersChooseTheTransitions) {
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    animator->SetBool("Run", true);
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk");
    EXPECT_EQ(X(), 1.0f);
    // Exactly the threshold, so the condition must still fail; 5.5 below then meets it.
    animator->SetFloat("Speed", 5.0f);
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Walk") << "greater is strict";
    animator->SetFloat("Speed", 5.5f);
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Sprint");
    EXPECT_EQ(animator->GetInteger("Lives"), 3) << "the controller's default";
    animator->SetInteger("Lives", 0);
    // The first frame enters Dead. Lives is still 0 on the second, so the "*" transition is met
    // again from within Dead, and the state must hold.
    Frames(2);
    EXPECT_EQ(animator->GetCurrentStateName(), "Dead") << "from any state, once";
    EXPECT_EQ(X(), 99.0f);
}

TEST_F(AnimatorTest, ATriggerIsUsedUpAndAnExitTimeLeavesAtTheClipsEnd) {
    Frames(1);
    animator->SetTrigger("Jump");
    Frames(1);
    ASSERT_EQ(animator->GetCurrentStateName(), "Jump");
    // The frame that entered Jump added no clip time, so these three make 0.3 of 0.5 seconds and x
    // is 10 * 0.6.
    Frames(3);
    EXPECT_NEAR(X(), 6.0f, 1e-4f);
    EXPECT_EQ(animator->GetCurrentStateName(), "Jump");
    // Brings the clip to 0.5 seconds, its end. The exit time of 1 therefore counts clip lengths:
    // as seconds it would keep Jump going for another half second.
    Frames(2);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    Frames(3);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "the trigger does not fire twice";
}

TEST_F(AnimatorTest, ATransitionWithADurationFadesBetweenTheClips) {
    // Number 0 is Idle to Walk, whose clips hold x at 0 and 1, so x equals the weight of Walk.
    animator->controller->transitions[0].duration = 0.4f;
    Frames(1);
    animator->SetBool("Run", true);
    // The first of these frames starts the fade and the next two advance it by 0.2 of 0.4 seconds.
    // The target already counts as the current state meanwhile.
    Frames(3);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_TRUE(animator->IsInState("Walk"));
    EXPECT_NEAR(X(), 0.5f, 1e-4f) << "half way through the fade";
    Frames(2);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_NEAR(X(), 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndSpeedScalesTime) {
    // The second argument is a share of the clip: half of 0.5 seconds is 0.25, where x is 5. Speed
    // 0 then lets a frame write that pose without moving on.
    ASSERT_TRUE(animator->Play("Jump", 0.5f));
    animator->speed = 0.0f;
    Frames(1);
    EXPECT_NEAR(X(), 5.0f, 1e-4f);
    animator->speed = 2.0f;
    // One frame at double speed adds 0.2 seconds: 0.45 of 0.5 gives x = 9.
    Frames(1);
    EXPECT_NEAR(X(), 9.0f, 1e-4f);

    // Begins here so that it catches the errors of the three calls below. They log and leave the
    // animator as it was instead of throwing.
    LogCapture log;
    EXPECT_FALSE(animator->Play("Fly"));
    animator->SetFloat("Run", 1.0f);
    animator->SetBool("Swim", true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no state \"Fly\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "parameter \"Run\" of Hero is a bool"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Hero has no parameter \"Swim\""));
    EXPECT_FALSE(animator->GetBool("Run")) << "a wrong type changes nothing";
}

TEST(AnimatorControllerTest, ADamagedControllerIsRefusedNamingTheFileAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The first case checks the file name as well, the others just the field and the reason. A
    // bool may leave out its mode but a float may not, and "greater" is refused for a bool. Names
    // are checked against the file's own lists, so an unknown state or parameter fails at parsing
    // and not during play.
    for (const Case& c : {
             Case{R"({"states": []})", R"(C.controller.json: "states": a controller needs)"},
             Case{R"({"states": [{"name": "A"}, {"name": "A"}]})",
                  R"("states[1].name": a second state "A")"},
             Case{R"({"states": [{"name": "A"}], "defaultState": "B"})",
                  R"("defaultState": no state "B")"},
             Case{R"({"states": [{"name": "A"}], "transitions": [{"to": "B", "exitTime": 1}]})",
                  R"("transitions[0].to": no state "B")"},
             Case{R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})",
                  R"("transitions[0]": a transition needs conditions or an exit time)"},
             Case{R"({"states": [{"name": "A"}],
                      "transitions": [{"to": "A", "conditions": [{"parameter": "x"}]}]})",
                  R"("transitions[0].conditions[0].parameter": no parameter "x")"},
             Case{R"({"parameters": [{"name": "x", "type": "float"}], "states": [{"name": "A"}],
                      "transitions": [{"to": "A", "conditions": [{"parameter": "x"}]}]})",
                  R"("transitions[0].conditions[0].mode": missing)"},
             Case{R"({"parameters": [{"name": "x", "type": "bool"}], "states": [{"name": "A"}],
                      "transitions": [{"to": "A", "conditions": [{"parameter": "x",
                                                                  "mode": "greater"}]}]})",
                  R"("transitions[0].conditions[0].mode": "greater" does not test parameter "x")"},
             Case{R"({"parameters": [{"name": "x", "type": "string"}], "states": [{"name": "A"}]})",
                  R"("parameters[0].type": must be "float", "int", "bool" or "trigger")"},
             Case{R"({"states": [{"name": "A", "clip": 5}]})", R"("states[0].clip": )"},
             Case{R"({"states": [{"name": "A", "loop": true}]})",
                  R"("states[0].loop": unknown member)"},
         }) {
        try {
            AnimatorController::Parse(c.text, "C.controller.json");
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const AnimatorControllerError& error) {
            // Matches part of the message, so its wording may grow around the expected text.
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.text;
        }
    }
}

// Knows the single reference "stage:walk" and answers null to others, which makes "stage:rest" the
// missing clip in the test below.
struct ClipShelf : AssetResolver {
    std::shared_ptr<AnimationClip> clip;
    std::shared_ptr<Object> Resolve(const AssetRef& ref, std::type_index) override {
        return ref.Describe() == "stage:walk" ? clip : nullptr;
    }
};

TEST(AnimatorControllerTest, LoadsAsAnAssetWithItsClipsResolved) {
    ClipShelf shelf;
    shelf.clip = Move(0, 1);
    const std::string text =
        R"({"states": [{"name": "Walk", "clip": {"asset": "walk", "bundle": "stage"}},
                                            {"name": "Rest", "clip": {"asset": "rest", "bundle": "stage"}}]})";
    std::string error;
    // The first state's clip resolves and the second's does not, so the message must point at
    // states[1]. One missing clip is enough to refuse the whole controller.
    EXPECT_FALSE(DecodeAssetFile("Hero.controller.json", text, "bundles/Stage/Hero.controller.json",
                                 shelf, &error));
    EXPECT_EQ(error,
              "bundles/Stage/Hero.controller.json: \"states[1].clip\": clip stage:rest not found");
    // Cuts the text at the first comma followed by a line break, which comes right after the Walk
    // state, and closes the list again. The line break inside the literal is needed: without it
    // find would report no match and the whole text would stay, with a stray ending.
    auto controller = std::dynamic_pointer_cast<AnimatorController>(
        DecodeAssetFile("Hero.controller.json", text.substr(0, text.find(",\n")) + "]}",
                        "bundles/Stage/Hero.controller.json", shelf, &error));
    ASSERT_TRUE(controller) << error;
    EXPECT_EQ(controller->GetName(), "Hero");
    // The state holds the resolver's own clip, compared by pointer.
    EXPECT_EQ(controller->states[0].clip, shelf.clip);
}

}  // namespace
}  // namespace zindle
