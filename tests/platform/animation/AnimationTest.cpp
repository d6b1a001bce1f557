/*
 * Runs an Animation component through engine frames and checks what its clips write to the object.
 * The fixture owns the engine, one object and its component; a test adds clips, starts one and
 * steps time with Frames. Results are then read from the object's x, from IsPlaying or from the
 * events the listener recorded. Clips here move x in a straight line, so x tells directly how far
 * play has come.
 */
#include "platform/animation/Animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/ObjectRenderer.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace zindle {
namespace {

// Seconds per frame, so the frame counts below read as tenths of a second.
constexpr double kStep = 0.1;

// A clip moving x from `from` to `to` over one second, in a straight line.
std::shared_ptr<AnimationClip> Slide(std::string name, float from, float to,
                                     WrapMode mode = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>();
    clip->SetName(std::move(name));
    clip->setWrapMode(mode);
    // An empty path aims the curve at the animated object itself; a child is reached by its name,
    // as "Glow" is further down.
    clip->AddCurve({"", AnimatedProperty::PositionX,
                    AnimationCurve({{0, from}, {1, to}}, AnimationCurve::Interpolation::Linear)});
    return clip;
}

AnimationEvent Event(float time, std::string name) {
    AnimationEvent event;
    event.time = time;
    event.functionName = std::move(name);
    return event;
}

// Members are built in the order they are declared and destroyed in reverse, so the engine is
// there before the object is created and outlasts it.
class AnimationTest : public ::testing::Test {
  protected:
    Engine engine;
    Handle<SceneObject> object = SceneObject::Create("Animated");
    Handle<Animation> animation = object->AddComponent<Animation>();
    std::vector<std::string> events;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(kStep);
    }
    float X() const { return object->GetTransform().GetLocalPosition().x; }
    void Record() {
        animation->SetEventListener([this](const AnimationEvent& event) {
            // Writes the event's own time in tenths, cut to a whole number: 0.25 gives 2 and 0.55
            // gives 5. It is the time within the clip, so later rounds repeat the same text.
            events.push_back(event.functionName + "@" + std::to_string(int(event.time * 10)));
        });
    }
};

TEST_F(AnimationTest, PlaysTheDefaultClipOnStartAndAOnceClipStopsHoldingItsEnd) {
    animation->clip = Slide("slide", 0, 10);
    Frames(5);
    EXPECT_NEAR(X(), 5.0f, 1e-4f);  // the first frame starts it and moves it on
    EXPECT_TRUE(animation->IsPlaying("slide"));
    Frames(6);
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
    EXPECT_FALSE(animation->isPlaying());
    // Moves the object by hand after the clip has ended; a component still holding the end pose
    // would pull x back to 10.
    object->GetTransform().SetLocalPosition({3, 0, 0});
    Frames(1);
    EXPECT_EQ(X(), 3.0f) << "a stopped clip writes nothing";
}

TEST_F(AnimationTest, WrapModeSpeedAndUnknownNames) {
    // The clip is called "slide" but registered as "there", and Play looks for the registered
    // name. The component's wrap mode then takes the place of the clip's own Once.
    animation->AddClip(Slide("slide", 0, 10), "there");
    animation->wrapMode = WrapMode::PingPong;
    animation->speed = 2.0f;
    ASSERT_TRUE(animation->Play("there"));
    Frames(7);  // 1.4 s of clip: back to 0.6
    EXPECT_NEAR(X(), 6.0f, 1e-4f);
    EXPECT_TRUE(animation->IsPlaying("there"));
    EXPECT_FALSE(animation->Play("elsewhere"));
    EXPECT_TRUE(animation->IsPlaying("there")) << "an unknown name leaves play alone";
    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationTest, CrossFadeBlendsIntoTheNewClipAndStopsTheOld) {
    // Both clips hold x still, one at 0 and one at 10, so x shows the weight of the new clip: 0.2
    // of 0.4 seconds gives 5.
    animation->AddClip(Slide("low", 0, 0), "low");
    animation->AddClip(Slide("high", 10, 10), "high");
    animation->Play("low");
    Frames(1);
    ASSERT_TRUE(animation->CrossFade("high", 0.4f));
    Frames(2);
    EXPECT_NEAR(X(), 5.0f, 1e-4f) << "half way through the fade, half of each";
    EXPECT_TRUE(animation->IsPlaying("low"));
    Frames(2);
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
    EXPECT_FALSE(animation->IsPlaying("low"));
    EXPECT_TRUE(animation->IsPlaying("high"));
}

TEST_F(AnimationTest, EventsCallTheListenerEachTimePlayPassesThem) {
    auto clip = Slide("loop", 0, 1, WrapMode::Loop);
    clip->AddEvent(Event(0.0f, "Start"));
    clip->AddEvent(Event(0.55f, "Hit"));
    animation->AddClip(clip, "loop");
    Record();
    animation->Play("loop");
    // Start is passed at 0, 1 and 2 seconds and Hit at 0.55 and 1.55. The extra frame after 2.0
    // carries play beyond the third Start.
    Frames(21);  // 2.1 s
    EXPECT_EQ(events,
              (std::vector<std::string>{"Start@0", "Hit@5", "Start@0", "Hit@5", "Start@0"}));
}

TEST_F(AnimationTest, APingPongClipMeetsItsEventsBackwardsOnTheWayBack) {
    auto clip = Slide("bounce", 0, 1, WrapMode::PingPong);
    clip->AddEvent(Event(0.25f, "A"));
    clip->AddEvent(Event(0.75f, "B"));
    clip->AddEvent(Event(1.0f, "Top"));
    animation->AddClip(clip, "bounce");
    Record();
    animation->Play("bounce");
    // Two seconds pass A at 0.25 and 1.75 and B at 0.75 and 1.25. Top lies on the turning point
    // and must be heard once, not once per direction.
    Frames(20);  // there and back once
    EXPECT_EQ(events, (std::vector<std::string>{"A@2", "B@7", "Top@10", "B@7", "A@2"}));
}

TEST_F(AnimationTest, AListenerMayPlayAnotherClipFromAnEvent) {
    auto first = Slide("first", 0, 1);
    first->AddEvent(Event(1.0f, "Done"));
    animation->AddClip(first, "first");
    animation->AddClip(Slide("second", 20, 30), "second");
    // The listener changes the playing clip while the component is still reporting events, and at
    // the very moment the first clip ends. Ending the old clip must not stop the new one.
    animation->SetEventListener([this](const AnimationEvent& event) {
        events.push_back(event.functionName);
        animation->Play("second");
    });
    animation->Play("first");
    Frames(11);
    EXPECT_EQ(events, std::vector<std::string>{"Done"});
    EXPECT_TRUE(animation->IsPlaying("second"));
    Frames(5);
    // Half a second into the second clip, 20 + 10 * 0.5, so its time runs from the end of the
    // frame that started it.
    EXPECT_NEAR(X(), 25.0f, 1e-4f);
}

TEST_F(AnimationTest, StepsSwapSpritesAndSwitchChildren) {
    auto child = SceneObject::Create("Glow");
    child->GetTransform().SetParent(&object->GetTransform());
    auto renderer = object->AddComponent<SpriteRenderer>();
    auto texture = std::make_shared<Texture2D>("coin", 1, 1, std::vector<Rgba8>(1));
    auto heads = Sprite::WholeOf(texture);
    // Shares the texture with heads but is a separate object, which lets the pointer comparisons
    // tell them apart.
    auto tails = Sprite::WholeOf(texture);
    AnimationClipDescription description;
    description.actives.push_back({"Glow", {{0.0f, true}, {0.5f, false}}});
    // The references stay empty because the sprites themselves go to the constructor below, in the
    // order of these keys.
    description.sprites.push_back({"", {{0.0f, {}}, {0.5f, {}}}});
    description.curves.push_back(
        {"", AnimatedProperty::ColorA,
         AnimationCurve({{0, 1}, {1, 0}}, AnimationCurve::Interpolation::Linear)});
    animation->AddClip(
        std::make_shared<AnimationClip>(
            "flip", description, std::vector<std::vector<std::shared_ptr<Sprite>>>{{heads, tails}}),
        "flip");
    animation->Play("flip");
    // At 0.4 seconds both step tracks are still on their first key, while alpha has blended to 1 -
    // 0.4. Two more frames pass the keys at 0.5.
    Frames(4);
    EXPECT_EQ(renderer->sprite, heads);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_NEAR(renderer->color.a, 0.6f, 1e-4f);
    Frames(2);
    EXPECT_EQ(renderer->sprite, tails);
    EXPECT_FALSE(child->activeSelf());
}

}  // namespace
}  // namespace zindle
