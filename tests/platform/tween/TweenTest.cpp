/*
 * Drives tweens through a real Engine in fixed steps and checks the values they write, the frame
 * in which callbacks run and when handles go inactive. The tween system is built on the engine, so
 * calling Frame on the engine is what advances it. Creating a tween gives a handle, and the ease,
 * delay, loops and callbacks are chained onto it before its first frame. A plain tween reads its
 * start value when it begins to move, so what a test writes to the object before then, and in what
 * order, decides the expected numbers.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/base/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zindle {
namespace {

/// A graphic with a colour, as the UI graphics will be.
class FakeGraphic : public Component, public IColorTarget {
  public:
    glm::vec4 color{1.0f};
    glm::vec4 GetTweenColor() const override { return color; }
    // Stores the value as given, so a test can see whether the tween itself clamps anything.
    void SetTweenColor(const glm::vec4& c) override { color = c; }
};

/// Runs a function once, in its first Update.
class RunInUpdate : public Behaviour {
  public:
    // Empty means there is nothing to run.
    std::function<void()> action;

  protected:
    void Update() override {
        if (!action) return;
        // Taken out and cleared before the call, so the function runs once even if it throws, and
        // a new action it sets is kept for the next Update.
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};

// Seconds per frame. The expected numbers build on it: 0.1 s is 5 frames, 0.2 s is 10 and 1 s is
// 50.
constexpr double kFrame = 0.02;

class TweenTest : public ::testing::Test {
  protected:
    // Declared before the system that is built on it: members are destroyed in reverse order, so
    // the engine is still there when the system goes.
    Engine engine;
    // Optional so that a test can destroy the system early and go on using the engine and the
    // handles.
    std::optional<TweenSystem> system{std::in_place, engine};
    // Dangles once system is reset, so a test that does so must not use it afterwards.
    TweenSystem& tweens = *system;
    Handle<SceneObject> object = SceneObject::Create("Tweened");
    Transform& transform = object->GetTransform();
    std::vector<std::string> events;

    void Frames(int count, double dt = kFrame) {
        for (int i = 0; i < count; ++i) engine.Frame(dt);
    }
    // Reads 1 during the first Frame call, so a callback's number says which frame ran it.
    std::uint64_t FrameCount() const { return engine.GetTime().frameCount(); }
    // The returned function holds its own copy of the text but points to the fixture, whose events
    // list it appends to.
    std::function<void()> Record(std::string event) {
        return [this, event] { events.push_back(event); };
    }
};

TEST_F(TweenTest, MoveEndsExactlyAtItsDurationWithTheOutQuadCurveOnTheWay) {
    transform.SetLocalPosition({0, 0, 5});
    const glm::vec3 end{10.0f, -20.0f, 1.0f};
    // No ease is set, so the default, out-quad, applies.
    TweenHandle move = tweens.MoveLocal(transform, end, 0.2f).OnComplete(Record("done"));

    Frames(5);
    const glm::vec3 mid = transform.GetLocalPosition();
    EXPECT_NEAR(mid.x, 7.5f, 1e-4f);  // out-quad: three quarters of the way at half time
    EXPECT_NEAR(mid.y, -15.0f, 1e-4f);
    // From 5 towards 1, three quarters of the way is 5 - 4 * 0.75 = 2.
    EXPECT_NEAR(mid.z, 2.0f, 1e-4f);

    Frames(4);
    // Nine of ten frames have run. Out-quad is at 0.99 here, close to the end but not on it.
    EXPECT_NE(transform.GetLocalPosition(), end);
    EXPECT_TRUE(move.IsActive());
    EXPECT_TRUE(events.empty());

    Frames(1);
    // Compared exactly: the last frame has to land on the end value, without rounding from the
    // interpolation.
    EXPECT_EQ(transform.GetLocalPosition(), end);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(move.IsPlaying());
    EXPECT_EQ(events, std::vector<std::string>{"done"});

    // Further frames must not run the callback a second time.
    Frames(3);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTest, EachKindWritesOnlyItsOwnProperty) {
    auto child = SceneObject::Create("Child", object.Get());
    Transform& inner = child->GetTransform();
    transform.SetLocalPosition({100, 0, 0});
    inner.SetLocalPosition({1, 2, 3});
    inner.SetLocalScale({2, 2, 2});
    auto graphic = child->AddComponent<FakeGraphic>();
    graphic->color = {0.5f, 0.5f, 0.5f, 1.0f};

    tweens.MoveWorld(inner, {0, 0, 0}, 0.1f);
    tweens.ScaleLocal(inner, {1, 3, 1}, 0.1f);
    tweens.FadeTo(*graphic, 0.0f, 0.1f);
    Frames(5);

    EXPECT_EQ(inner.GetPosition(), glm::vec3(0, 0, 0));
    // The parent stands at x = 100, so reaching the world's origin takes a local x of 0 - 100.
    EXPECT_EQ(inner.GetLocalPosition(), glm::vec3(-100, 0, 0));
    EXPECT_EQ(inner.GetLocalScale(), glm::vec3(1, 3, 1));
    // A fade moves alpha alone and leaves the other three channels at 0.5.
    EXPECT_EQ(graphic->color, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f));

    // Local x alone leaves y free for another writer; colour passes values through unclamped.
    tweens.MoveLocalX(inner, 40.0f, 0.1f);
    tweens.ColorTo(*graphic, {255, 255, 255, 0.3f}, 0.1f);
    Frames(2);
    // Written in the middle of the tween. If it wrote the whole vector, the next frame would put y
    // back to 0.
    inner.SetLocalPosition({inner.GetLocalPosition().x, 7, 0});
    Frames(3);
    EXPECT_EQ(inner.GetLocalPosition(), glm::vec3(40, 7, 0));
    EXPECT_EQ(graphic->color, glm::vec4(255, 255, 255, 0.3f));
}

TEST_F(TweenTest, ATweenMadeDuringAFrameStartsMovingInTheNextAndCallsBackInItsLastFrame) {
    std::uint64_t createdIn = 0, completedIn = 0;
    auto runner = object->AddComponent<RunInUpdate>();
    runner->action = [&] {
        createdIn = FrameCount();
        tweens.MoveLocal(transform, {1, 0, 0}, 0.1f).OnComplete([&] {
            completedIn = FrameCount();
        });
    };
    Frames(1);
    ASSERT_EQ(createdIn, 1u);
    EXPECT_EQ(transform.GetLocalPosition(), glm::vec3(0, 0, 0));

    // Frames 2 to 5 bring the tween to 0.08 s. Frame 6 is its fifth step, which completes 0.1 s
    // and calls back.
    Frames(4);
    EXPECT_EQ(completedIn, 0u);
    Frames(1);
    EXPECT_EQ(completedIn, 6u);
    EXPECT_EQ(transform.GetLocalPosition(), glm::vec3(1, 0, 0));
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenItEnds) {
    TweenHandle move =
        tweens.MoveLocal(transform, {10, 0, 0}, 0.1f).SetEase(Ease::Linear).SetDelay(0.1f);
    Frames(3);
    // A tween waiting out its delay counts as playing.
    EXPECT_TRUE(move.IsPlaying());
    transform.SetLocalPosition({5, 0, 0});
    Frames(2);
    EXPECT_EQ(transform.GetLocalPosition(), glm::vec3(5, 0, 0));

    Frames(1);
    // The first step after the delay is a fifth of the way from 5 to 10. A start value taken at
    // creation, 0, would give 2 here.
    EXPECT_NEAR(transform.GetLocalPosition().x, 6.0f, 1e-4f);
    Frames(4);
    EXPECT_EQ(transform.GetLocalPosition(), glm::vec3(10, 0, 0));
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, RelativeAndFromTakeTheCurrentValueAsBase) {
    float a = 3.0f, b = 3.0f;
    // Relative adds the given 2 to the value found at the start: 3 + 2 = 5.
    tweens.FloatTo([&] { return a; }, [&](float v) { a = v; }, 2.0f, 0.1f).SetRelative();
    // From swaps the ends: the tween starts at the given 8 and runs back to the 3 it found.
    tweens.FloatTo([&] { return b; }, [&](float v) { b = v; }, 8.0f, 0.1f).From();
    EXPECT_EQ(b, 8.0f);  // written at once
    Frames(5);
    EXPECT_EQ(a, 5.0f);
    EXPECT_EQ(b, 3.0f);
}

TEST_F(TweenTest, WhenTwoTweensWriteOnePropertyTheLaterOneWins) {
    tweens.MoveLocal(transform, {100, 0, 0}, 1.0f).SetEase(Ease::Linear);
    tweens.MoveLocal(transform, {0, 50, 0}, 0.2f).SetEase(Ease::Linear);
    Frames(5);
    // The later tween took its start (2, 0, 0) after the earlier one's write in frame 1.
    EXPECT_NEAR(transform.GetLocalPosition().x, 1.0f, 1e-3f);
    // Half of the later tween's 0.2 s has passed, so y is half of 50. The earlier tween wrote
    // first in the same frame and was overwritten.
    EXPECT_NEAR(transform.GetLocalPosition().y, 25.0f, 1e-3f);
    Frames(5);
    EXPECT_EQ(transform.GetLocalPosition(), glm::vec3(0, 50, 0));
    // The earlier tween, still running, decides alone from now on.
    Frames(1);
    // Eleven frames are 0.22 s of the earlier tween's 1 s, so x is 22. Its y goes from 0 to 0, and
    // since it writes the whole vector, the 50 left by the other tween disappears.
    EXPECT_NEAR(transform.GetLocalPosition().x, 22.0f, 1e-3f);
    EXPECT_NEAR(transform.GetLocalPosition().y, 0.0f, 1e-3f);
}

TEST_F(TweenTest, KillLeavesValuesWhereTheyAreAndKillWithCompleteJumpsToTheEnd) {
    float kept = 0, completed = 0;
    TweenHandle stop = tweens.FloatTo([&] { return kept; }, [&](float v) { kept = v; }, 1.0f, 0.2f)
                           .SetEase(Ease::Linear)
                           .OnComplete(Record("stop"));
    TweenHandle finish =
        tweens.FloatTo([&] { return completed; }, [&](float v) { completed = v; }, 1.0f, 0.2f)
            .SetDelay(1.0f)
            .OnComplete(Record("finish"));
    Frames(5);
    // A plain kill also skips OnComplete, which is why "stop" is missing from the events.
    stop.Kill();
    finish.Kill(true);  // still waiting out its delay
    EXPECT_NEAR(kept, 0.5f, 1e-4f);
    EXPECT_EQ(completed, 1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"finish"});
    EXPECT_FALSE(stop.IsActive());
    EXPECT_FALSE(finish.IsActive());

    // Another 0.4 s, twice the duration of the stopped tween, would have taken it to its end had
    // it gone on.
    Frames(20);
    EXPECT_NEAR(kept, 0.5f, 1e-4f);
    // Completing a tween that is already finished does nothing, so its callback is not run again.
    finish.Kill(true);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTest, PopInAfterAnUnfinishedPopInStartsFromTheEarlierEndValue) {
    // Reset the scale, complete what runs on the node, pop to the new size.
    auto popIn = [&](float size) {
        transform.SetLocalScale({0.01f, 0.01f, 0.01f});
        // Has to come before the new tween is made, or it would complete that one as well.
        tweens.KillTarget(transform, true);
        tweens.ScaleLocal(transform, {size, size, 1}, 0.2f).SetEase(Ease::OutBack, 1.0f);
    };
    popIn(2.0f);
    Frames(5);
    EXPECT_NEAR(transform.GetLocalScale().x, 2.0f, 1e-4f);  // overshoot 1 is at its end halfway
    Frames(2);
    popIn(0.5f);
    // The reset to 0.01 does not last: completing the first pop writes its end value, 2, over it,
    // and the second pop starts from there.
    EXPECT_EQ(transform.GetLocalScale(), glm::vec3(2, 2, 1));
    Frames(5);
    EXPECT_NEAR(transform.GetLocalScale().x, 0.5f, 1e-4f);
    Frames(5);
    EXPECT_EQ(transform.GetLocalScale(), glm::vec3(0.5f, 0.5f, 1));
}

TEST_F(TweenTest, KillTargetReachesEveryTweenOnItsTargetAndNoOther) {
    auto other = SceneObject::Create("Other");
    auto graphic = object->AddComponent<FakeGraphic>();
    TweenHandle position = tweens.MoveLocal(transform, {1, 0, 0}, 1.0f);
    TweenHandle scale = tweens.ScaleLocal(transform, {3, 3, 3}, 1.0f).OnComplete(Record("scale"));
    TweenHandle colour = tweens.ColorTo(*graphic, {0, 0, 0, 0}, 1.0f);
    TweenHandle elsewhere = tweens.MoveLocal(other->GetTransform(), {1, 0, 0}, 1.0f);
    float value = 0;
    // A tween over a getter and a setter has no target by itself; SetTarget is what lets the kill
    // by object find it below.
    TweenHandle tagged =
        tweens.FloatTo([&] { return value; }, [&](float v) { value = v; }, 1, 1).SetTarget(*other);
    Frames(2);

    // Finds the move and the scale. The colour tween belongs to another component of the same
    // object and goes on.
    EXPECT_EQ(tweens.KillTarget(transform, true), 2);
    EXPECT_EQ(transform.GetLocalScale(), glm::vec3(3, 3, 3));
    EXPECT_EQ(events, std::vector<std::string>{"scale"});
    EXPECT_FALSE(position.IsActive());
    EXPECT_TRUE(colour.IsActive());
    // Tweens that are already killed are not counted again.
    EXPECT_EQ(tweens.KillTarget(transform), 0);

    // By object: its own target and its components'.
    EXPECT_EQ(tweens.KillTargetsOf(*object), 0 + 1);
    EXPECT_FALSE(colour.IsActive());
    // One tween is on the other object's transform and one was tied to the object itself by
    // SetTarget.
    EXPECT_EQ(tweens.KillTargetsOf(*other), 2);
    EXPECT_FALSE(elsewhere.IsActive());
    EXPECT_FALSE(tagged.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedIsDroppedSilently) {
    auto graphic = object->AddComponent<FakeGraphic>();
    TweenHandle colour = tweens.ColorTo(*graphic, {0, 0, 0, 0}, 0.1f).OnComplete(Record("colour"));
    TweenHandle move = tweens.MoveLocal(transform, {1, 1, 1}, 0.1f).OnComplete(Record("move"));
    Frames(2);
    // The graphic goes after 2 of 5 frames. Its tween is dropped without calling back, while the
    // move on the surviving transform completes.
    DestroyImmediate(*graphic);
    Frames(5);
    EXPECT_FALSE(colour.IsActive());
    EXPECT_EQ(events, std::vector<std::string>{"move"});

    TweenHandle again = tweens.MoveLocal(transform, {2, 2, 2}, 0.1f).OnComplete(Record("again"));
    Frames(1);
    // Takes the transform with it, so the reference to it must not be used from here on.
    DestroyImmediate(*object);
    Frames(1);
    EXPECT_FALSE(again.IsActive());
    // Completing through the old handle must neither write to the destroyed transform nor run the
    // callback.
    again.Kill(true);
    Frames(10);
    EXPECT_EQ(events, std::vector<std::string>{"move"});
}

TEST_F(TweenTest, HandlesGoStaleForGoodAndOutliveTheirSystem) {
    float a = 0, b = 0;
    TweenHandle first = tweens.FloatTo([&] { return a; }, [&](float v) { a = v; }, 1, 0.1f);
    first.Kill();
    Frames(1);  // frees the slot for reuse
    TweenHandle second =
        tweens.FloatTo([&] { return b; }, [&](float v) { b = v; }, 1, 0.1f).OnComplete(Record("b"));
    EXPECT_FALSE(first == second);
    // If the old handle could reach a tween that took over its slot, Kill would end the second
    // tween, Pause would stop it, and SetDelay(5) would hold it back beyond the five frames below.
    first.Kill(true);
    first.Pause();
    first.SetDelay(5).OnComplete(Record("a"));
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(second.IsPlaying());
    Frames(5);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"b"});

    TweenHandle left = tweens.FloatTo([&] { return a; }, [&](float v) { a = v; }, 1, 0.1f);
    // Destroys the system while a tween is still running; the handle has to notice this by itself.
    system.reset();
    EXPECT_FALSE(left.IsActive());
    left.Kill(true);
    // The engine has to run on without calling into the system that is gone.
    Frames(1);
}

TEST_F(TweenTest, PauseHoldsATweenAndScaledTimeCanBeIgnored) {
    float scaled = 0, unscaled = 0, paused = 0;
    tweens.FloatTo([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 0.1f);
    tweens.FloatTo([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 0.1f)
        .SetUpdate(true);
    TweenHandle held =
        tweens.FloatTo([&] { return paused; }, [&](float v) { paused = v; }, 1, 0.1f);
    held.Pause();
    EXPECT_FALSE(held.IsPlaying());
    EXPECT_TRUE(held.IsActive());
    // At scale 0 frames still pass but scaled time stands still, so of the two running tweens only
    // the one with SetUpdate(true) moves.
    engine.GetTime().setTimeScale(0);
    Frames(5);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(paused, 0.0f);
    engine.GetTime().setTimeScale(1);
    // The held tween has used up none of its time while paused, so it needs all five frames to
    // reach 1.
    held.Play();
    Frames(5);
    EXPECT_EQ(scaled, 1.0f);
    EXPECT_EQ(paused, 1.0f);
}

struct LoopCase {
    LoopType type;
    // Counts all passes including the first; -1 goes on for ever.
    int loops;
    int frames;  // of 0.02 s, with a 0.1 s linear tween from 0 to 1
    float expected;
    bool active;
};

TEST_F(TweenTest, LoopsRestartOrTurnBack) {
    // Seven frames are 0.14 s, which is 0.04 s into the second pass: 0.4 when it restarts, 1 - 0.4
    // = 0.6 when it turns back. After 23 frames, 0.46 s, a yoyo is in its fifth pass, going
    // forward again, at 0.6. A yoyo of two passes ends where it began, at 0.
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 7, 0.4f, true}, {LoopType::Restart, 3, 15, 1.0f, false},
        {LoopType::Yoyo, 2, 7, 0.6f, true},    {LoopType::Yoyo, 2, 10, 0.0f, false},
        {LoopType::Yoyo, -1, 23, 0.6f, true},  {LoopType::Restart, -1, 52, 0.4f, true},
    };
    for (const LoopCase& c : cases) {
        float value = 0;
        TweenHandle loop =
            tweens.FloatTo([&] { return value; }, [&](float v) { value = v; }, 1, 0.1f)
                .SetEase(Ease::Linear)
                .SetLoops(c.loops, c.type);
        Frames(c.frames);
        EXPECT_NEAR(value, c.expected, 1e-4f) << c.loops << " loops, " << c.frames << " frames";
        EXPECT_EQ(loop.IsActive(), c.active) << c.loops << " loops, " << c.frames << " frames";
        // The setter writes to value, which ends with this round of the loop, so an endless tween
        // must not live into the next one.
        loop.Kill();
    }
}

TEST_F(TweenTest, CompletingEndlessLoopsEndsOnTheEndValue) {
    float value = 0;
    TweenHandle loop = tweens.FloatTo([&] { return value; }, [&](float v) { value = v; }, 1, 0.1f)
                           .SetLoops(-1, LoopType::Yoyo)
                           .OnComplete(Record("done"));
    Frames(7);  // on the way back
    // Endless loops have no last pass to jump to, so completing settles on the end value 1 and not
    // on the 0 the tween was heading for.
    loop.Kill(true);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"done"});
}

TEST_F(TweenTest, SequencePlaysItsItemsOneAfterAnotherEachFromWhereThePreviousEnded) {
    // The floating tip: pop, rise, then two fades in parallel, then removal.
    auto text = SceneObject::Create("Text", object.Get());
    auto background = object->AddComponent<FakeGraphic>();
    auto label = text->AddComponent<FakeGraphic>();
    transform.SetLocalScale({1, 0, 1});
    std::uint64_t doneIn = 0;
    // Append places a tween after everything so far, and Join starts it together with the one
    // appended before it. Each reads its start value when its own turn comes.
    tweens.NewSequence()
        .Append(tweens.ScaleLocal(transform, {1, 1, 1}, 0.2f))
        .Append(tweens.MoveLocal(transform, {0, 400, 0}, 1.0f))
        .Append(tweens.ColorTo(*background, {0, 0, 0, 0}, 1.0f))
        .Join(tweens.ColorTo(*label, {0, 0, 0, 0}, 1.0f).OnComplete(Record("text faded")))
        .OnComplete([&] {
            doneIn = FrameCount();
            Destroy(*object);
        });

    Frames(5);
    EXPECT_EQ(transform.GetLocalPosition(), glm::vec3(0, 0, 0));
    transform.SetLocalPosition({0, 100, 0});  // the rise starts from wherever the tip is then
    Frames(5);
    EXPECT_EQ(transform.GetLocalScale(), glm::vec3(1, 1, 1));
    Frames(25);
    // Frame 35 is 0.5 s into the rise, so out-quad is at 0.75 of the way from 100 to 400, which is
    // 325.
    EXPECT_NEAR(transform.GetLocalPosition().y, 100 + 300 * 0.75f, 1e-2f);
    // The fade's turn has not come, so the colour is untouched.
    EXPECT_EQ(background->color, glm::vec4(1));
    Frames(25);
    EXPECT_EQ(transform.GetLocalPosition(), glm::vec3(0, 400, 0));
    Frames(25);
    EXPECT_NEAR(label->color.a, 0.25f, 1e-3f);
    EXPECT_EQ(background->color, label->color);
    EXPECT_TRUE(events.empty());
    Frames(25);
    // 0.2 + 1 + 1 s are 110 frames; the joined fade runs beside the other and adds no time.
    EXPECT_EQ(doneIn, 110u);
    EXPECT_EQ(events, std::vector<std::string>{"text faded"});
    // The Destroy call in the last callback has taken effect by the end of the frame, and the
    // handle shows it.
    EXPECT_FALSE(object);
}

TEST_F(TweenTest, SequenceRunsCallbacksIntervalsAndInsertedTweensInTimeOrder) {
    float value = 0;
    auto track = [&](float v) { value = v; };
    std::vector<std::pair<std::string, std::uint64_t>> log;
    auto mark = [&](std::string what) {
        // The text is copied because the parameter is gone when the callback runs; the log is
        // reached by reference.
        return [&, what] { log.emplace_back(what, FrameCount()); };
    };
    SequenceHandle sequence = tweens.NewSequence();
    sequence.AppendCallback(mark("start"))
        .AppendInterval(0.1f)
        .AppendCallback(mark("after interval"))
        .Insert(0.05f,
                tweens.FloatTo([&] { return value; }, track, 1, 0.1f).OnComplete(mark("tween")))
        .InsertCallback(0.1f, mark("inserted"))
        .OnComplete(mark("done"));
    // The inserted tween runs from 0.05 to 0.15 s, past the end of the 0.1 s interval, and so sets
    // the length.
    EXPECT_NEAR(sequence.Duration(), 0.15, 1e-6);
    // Steps of 0.05 s put the events at 0, 0.1 and 0.15 s into frames 1, 2 and 3. The fourth frame
    // shows that nothing runs twice.
    Frames(4, 0.05);
    // Two callbacks share the time 0.1 s and run in the order they were added. The tween's own
    // callback comes before that of the sequence it completes.
    const std::vector<std::pair<std::string, std::uint64_t>> expected{
        {"start", 1}, {"after interval", 2}, {"inserted", 2}, {"tween", 3}, {"done", 3}};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, SequenceLoopsReplayOrReverseTheirItems) {
    struct Case {
        LoopType type;
        float midSecondCycle;  // after 0.14 s of a 0.1 s linear rise from 0 to 1
        float end;
        int callbacks;  // at the end of the rise; a yoyo turns there without running it again
    };
    for (const Case& c :
         {Case{LoopType::Restart, 0.4f, 1.0f, 2}, Case{LoopType::Yoyo, 0.6f, 0.0f, 1}}) {
        float value = 0;
        int calls = 0;
        tweens.NewSequence()
            .Append(tweens.FloatTo([&] { return value; }, [&](float v) { value = v; }, 1, 0.1f)
                        .SetEase(Ease::Linear))
            .AppendCallback([&] { ++calls; })
            .SetLoops(2, c.type);
        Frames(7);
        EXPECT_NEAR(value, c.midSecondCycle, 1e-4f);
        // Ten frames are the end of the second pass, where both kinds of loop are finished and
        // leave no tween active.
        Frames(3);
        EXPECT_EQ(value, c.end);
        EXPECT_EQ(calls, c.callbacks);
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, KillingASequenceWithCompleteRunsWhatIsLeftAndKillTargetFindsItsItems) {
    float a = 0, b = 0;
    SequenceHandle sequence =
        tweens.NewSequence()
            .Append(tweens.FloatTo([&] { return a; }, [&](float v) { a = v; }, 1, 0.1f))
            .AppendCallback(Record("between"))
            .Append(tweens.MoveLocal(transform, {5, 0, 0}, 0.1f))
            .Append(tweens.FloatTo([&] { return b; }, [&](float v) { b = v; }, 1, 0.1f))
            .OnComplete(Record("done"));
    Frames(2);
    // The move is found inside the sequence although its turn has not come. The sequence is
    // completed as a whole and counts once, so the two float tweens, which have no target, reach
    // their ends too.
    EXPECT_EQ(tweens.KillTarget(transform, true), 1);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(transform.GetLocalPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(b, 1.0f);
    // The callback between the items is run on the way to the end, in its place before the final
    // one.
    EXPECT_EQ(events, (std::vector<std::string>{"between", "done"}));
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, ASequenceLosingATargetIsDroppedWithoutCallingBack) {
    auto other = SceneObject::Create("Other");
    tweens.NewSequence()
        .Append(tweens.MoveLocal(transform, {1, 0, 0}, 0.1f))
        .Append(tweens.MoveLocal(other->GetTransform(), {1, 0, 0}, 0.1f))
        .AppendCallback(Record("callback"))
        .OnComplete(Record("done"));
    Frames(2);
    // The first item is still running, and the lost target belongs to a later one. That is enough
    // to drop the whole sequence.
    DestroyImmediate(*other);
    Frames(10);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, DescribeListsThePlayingTweensByKindAndTargetUntilTheirTargetsGo) {
    auto other = SceneObject::Create("Other");
    float value = 0;
    tweens.NewSequence()
        .Append(tweens.ScaleLocal(transform, {2, 2, 1}, 0.1f))
        .Append(tweens.MoveLocal(other->GetTransform(), {1, 0, 0}, 0.1f))
        .SetLoops(-1);
    tweens.FloatTo([&] { return value; }, [&](float v) { value = v; }, 1, 0.1f);
    tweens.FadeTo(*object->AddComponent<FakeGraphic>(), 0, 1).Pause();
    Frames(1);
    // Entries come in the order the tweens were made. Items of a sequence are summed up in its
    // line instead of having their own, and a tween on a component shows the name of its object.
    EXPECT_EQ(tweens.Describe(),
              (std::vector<std::string>{R"(sequence of 2 ("Tweened", "Other"), looping for ever)",
                                        "tween of no target", R"(tween of "Tweened", paused)"}));
    // The value tween ends; the looping sequence goes with one of its items' targets.
    Frames(5);
    DestroyImmediate(*other);
    Frames(10);
    EXPECT_EQ(tweens.Describe(), std::vector<std::string>{R"(tween of "Tweened", paused)"});
}

TEST_F(TweenTest, CallbacksMayKillCompleteAndCreateTweensWhileTweensAdvance) {
    float a = 0, b = 0, c = 0;
    auto other = SceneObject::Create("Other");
    TweenHandle later;
    // Kept in a variable because the callback below needs the handle to kill the sequence that is
    // running it.
    SequenceHandle sequence = tweens.NewSequence();
    sequence.Append(tweens.FloatTo([&] { return a; }, [&](float v) { a = v; }, 1, 0.1f))
        .AppendCallback([&] {
            // Completing the sequence from inside its own update.
            sequence.Kill(true);
            tweens.KillTarget(other->GetTransform(), true);
            // Made while the system is going through its tweens, so it is added in the middle of
            // that pass.
            later = tweens.FloatTo([&] { return c; }, [&](float v) { c = v; }, 1, 0.1f);
        })
        .Append(tweens.FloatTo([&] { return b; }, [&](float v) { b = v; }, 1, 0.1f))
        .OnComplete(Record("sequence"));
    tweens.MoveLocal(other->GetTransform(), {9, 9, 9}, 1.0f).OnComplete(Record("other"));
    Frames(5);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(other->GetTransform().GetLocalPosition(), glm::vec3(9, 9, 9));
    // "other" comes first although the sequence was killed first: the sequence's own completion
    // does not run inside that Kill call but after it.
    EXPECT_EQ(events, (std::vector<std::string>{"other", "sequence"}));
    EXPECT_FALSE(sequence.IsActive());
    // The new tween is left alone in the frame that made it and takes its first step in the next.
    EXPECT_EQ(later.Elapsed(), 0.0);
    Frames(1);
    EXPECT_NEAR(later.Elapsed(), kFrame, 1e-9);
}

TEST_F(TweenTest, ACallbackOrSetterThatThrowsIsLoggedAndTheFrameGoesOn) {
    LogCapture capture;
    // Lasts 1 s, so being inactive after one frame can only come from the setter's exception.
    TweenHandle failing = tweens.FloatTo(
        [] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1, 1);
    tweens.MoveLocal(transform, {1, 0, 0}, 0.02f).OnComplete([] {
        throw std::runtime_error("boom");
    });
    // Made after the two that throw, so it completes only if the frame gets past both of them.
    TweenHandle next = tweens.ScaleLocal(transform, {2, 2, 2}, 0.02f).OnComplete(Record("next"));
    Frames(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "boom"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "setter broke"));
    EXPECT_FALSE(failing.IsActive());
    EXPECT_EQ(events, std::vector<std::string>{"next"});
    EXPECT_EQ(transform.GetLocalScale(), glm::vec3(2, 2, 2));
}

TEST_F(TweenTest, IncrementalLoopsGoOnFromWhereTheLastEnded) {
    float value = 2;
    TweenHandle loop = tweens.FloatTo([&] { return value; }, [&](float v) { value = v; }, 12, 0.1f)
                           .SetEase(Ease::Linear)
                           .SetLoops(3, LoopType::Incremental);
    Frames(8);
    EXPECT_NEAR(value, 18.0f, 1e-3f) << "three fifths into the second loop, from 12 to 22";
    Frames(7);
    // Each of the three loops adds 12 - 2 = 10, and 2 + 30 = 32. Compared with a small float
    // tolerance.
    EXPECT_FLOAT_EQ(value, 32.0f);
    EXPECT_FALSE(loop.IsActive());
}

TEST_F(TweenTest, ACustomCurveShapesTheTweenAndOneThatFailsIsDropped) {
    LogCapture capture;
    float value = 0;
    // A curve that goes out and comes back: the tween ends where it began.
    tweens.FloatTo([&] { return value; }, [&](float v) { value = v; }, 10, 0.1f)
        .SetEase([](float t) { return 4 * t * (1 - t); });
    Frames(2);
    // At t = 0.4 the curve gives 4 * 0.4 * 0.6 = 0.96.
    EXPECT_NEAR(value, 9.6f, 1e-4f);
    Frames(3);
    // At t = 1 the curve gives 0, and the tween follows it instead of being set to its end value.
    EXPECT_FLOAT_EQ(value, 0.0f);

    float other = 0;
    TweenHandle failing =
        tweens.FloatTo([&] { return other; }, [&](float v) { other = v; }, 10, 0.1f)
            .SetEase([](float) -> float { throw std::runtime_error("bad curve"); });
    Frames(1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad curve"));
    // The fallback works in the same frame: out-quad at t = 0.2 is 1 - 0.8^2 = 0.36.
    EXPECT_NEAR(other, 3.6f, 1e-4f) << "went on with its out-quad ease";
    EXPECT_TRUE(failing.IsActive());
}

TEST_F(TweenTest, PathsRunAtAnEvenSpeedThroughTheirWaypoints) {
    // The path begins at the object's current position, which is not among the waypoints passed
    // in.
    transform.SetPosition({0, 0, 0});
    TweenHandle path =
        tweens.Path(transform, {{100, 0, 0}, {100, 300, 0}}, 1.0f).SetEase(Ease::Linear);
    Frames(10);
    EXPECT_NEAR(transform.GetPosition().x, 80.0f, 1e-3f) << "a fifth of the 400 units";
    EXPECT_NEAR(transform.GetPosition().y, 0.0f, 1e-3f);
    Frames(15);
    EXPECT_NEAR(transform.GetPosition().x, 100.0f, 1e-3f) << "half of them, round the corner";
    // 200 units along: 100 to the corner and 100 upwards. Equal time for each stretch would put
    // the object at the corner instead.
    EXPECT_NEAR(transform.GetPosition().y, 100.0f, 1e-3f);
    Frames(25);
    EXPECT_EQ(transform.GetPosition(), glm::vec3(100, 300, 0));
    EXPECT_FALSE(path.IsActive());

    // A curve through a symmetric arch is at its top halfway along its length, and turns its up
    // axis along the way.
    transform.SetPosition({0, 0, 0});
    tweens.Path(transform, {{100, 100, 0}, {200, 0, 0}}, 1.0f, PathType::CatmullRom, false, true)
        .SetEase(Ease::Linear);
    Frames(25);
    EXPECT_NEAR(transform.GetPosition().x, 100.0f, 0.05f);
    EXPECT_NEAR(transform.GetPosition().y, 100.0f, 0.05f);
    EXPECT_NEAR(transform.GetEulerAngles().z, 270.0f, 0.5f) << "heading along +x, up turned right";
    Frames(20);
    const float heading = transform.GetEulerAngles().z;
    // An up axis pointing straight right reads 270 and one pointing straight down reads 180, so a
    // value between them is a slope down to the right.
    EXPECT_GT(heading, 180.0f) << "heading down and to the right";
    EXPECT_LT(heading, 270.0f);
}

TEST_F(TweenTest, RotationsTakeTheShortWayTheLongWayOrAddATurn) {
    struct Case {
        RotateMode mode;
        float fromZ;
        glm::vec3 to;
        float halfwayZ;
    };
    // Fast turns from 350 to 30 by the 40 degrees across zero, so halfway is 10. FastBeyond360
    // takes the numbers as they are: from 30 to 350 it turns 320 degrees and is at 190 halfway.
    // The add modes turn by the given angle: 40 - 50 = -10, read back as 350.
    const Case cases[] = {
        {RotateMode::Fast, 350, {0, 0, 30}, 10},
        {RotateMode::Fast, 30, {0, 0, 350}, 10},
        {RotateMode::FastBeyond360, 0, {0, 0, 720}, 0},
        {RotateMode::FastBeyond360, 30, {0, 0, 350}, 190},
        {RotateMode::WorldAxisAdd, 40, {0, 0, 100}, 90},
        {RotateMode::LocalAxisAdd, 40, {0, 0, -100}, 350},
    };
    for (const Case& c : cases) {
        transform.SetEulerAngles({0, 0, c.fromZ});
        TweenHandle turn = tweens.Rotate(transform, c.to, 1.0f, c.mode).SetEase(Ease::Linear);
        Frames(25);
        EXPECT_NEAR(transform.GetEulerAngles().z, c.halfwayZ, 0.05f)
            << static_cast<int>(c.mode) << " from " << c.fromZ;
        // Half of the turn is still to come; left running, it would write the same rotation as the
        // next case.
        turn.Kill();
    }
    // A spin that turns twice passes a quarter of the way at half a turn.
    transform.SetEulerAngles({0, 0, 0});
    tweens.Rotate(transform, {0, 0, 720}, 2.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    // A quarter of the way is checked because the halfway point of this turn, 360, looks the same
    // as not having turned at all.
    Frames(25);
    EXPECT_NEAR(transform.GetEulerAngles().z, 180.0f, 0.05f);
}

TEST_F(TweenTest, TheAddModesTurnAboutTheWorldsAxesOrTheObjectsOwn) {
    // Lying on its side (90 about z), a quarter turn about x tips the object's up axis out of
    // the screen when the x is the world's, and leaves it flat when the x is its own.
    for (const RotateMode mode : {RotateMode::WorldAxisAdd, RotateMode::LocalAxisAdd}) {
        transform.SetEulerAngles({0, 0, 90});
        tweens.Rotate(transform, {90, 0, 0}, 0.1f, mode);
        Frames(5);
        const glm::vec3 up = transform.GetRotation() * glm::vec3(0, 1, 0);
        if (mode == RotateMode::WorldAxisAdd) {
            // Up starts as (-1, 0, 0), along the world's x axis, so a turn about that axis leaves
            // it as it is.
            EXPECT_NEAR(up.x, -1.0f, 1e-4f);
        } else {
            // The object's own x axis points along the world's y here, so the quarter turn swings
            // up onto z. The check leaves the direction open.
            EXPECT_NEAR(std::abs(up.z), 1.0f, 1e-4f);
        }
    }
}

TEST_F(TweenTest, MisuseIsReported) {
    LogCapture capture;
    auto plain = object->AddComponent<RunInUpdate>();
    EXPECT_THROW(tweens.MoveLocal(transform, {1, 1, 1}, -1.0f), std::invalid_argument);
    // This component does not implement IColorTarget, so there is no colour to write.
    EXPECT_THROW(tweens.ColorTo(*plain, {0, 0, 0, 0}, 1.0f), std::invalid_argument);
    const float nan = std::nanf("");
    EXPECT_THROW(tweens.Path(transform, {}, 1.0f), std::invalid_argument);
    EXPECT_THROW(tweens.Path(transform, {{1, 2, 3}, {nan, 0, 0}}, 1.0f), std::invalid_argument);
    // A list of kMaxPoints waypoints is already refused.
    EXPECT_THROW(tweens.Path(transform, std::vector<glm::vec3>(TweenPath::kMaxPoints), 1.0f),
                 std::invalid_argument);
    EXPECT_THROW(tweens.Rotate(transform, {0, 0, nan}, 1.0f), std::invalid_argument);

    TweenHandle played = tweens.MoveLocal(transform, {1, 1, 1}, 1.0f);
    TweenHandle endless = tweens.ScaleLocal(transform, {2, 2, 2}, 1.0f).SetLoops(-1);
    SequenceHandle sequence = tweens.NewSequence().AppendInterval(1);
    // One frame starts all three, which is what the checks below depend on.
    Frames(1);
    EXPECT_THROW(tweens.NewSequence().Append(played), std::invalid_argument);
    EXPECT_THROW(tweens.NewSequence().Append(endless), std::invalid_argument);
    // A sequence that has started takes no more items. The error is about its state, not the
    // argument, hence the other exception type.
    EXPECT_THROW(sequence.AppendInterval(1), std::logic_error);

    SequenceHandle holder = tweens.NewSequence();
    TweenHandle inner = tweens.MoveLocal(transform, {3, 3, 3}, 1.0f);
    holder.Append(inner);
    // A tween can be an item of one sequence only.
    EXPECT_THROW(tweens.NewSequence().Append(inner), std::invalid_argument);
    inner.Kill();
    // Killing an item by itself leaves it active and logs a warning, since it ends together with
    // its sequence.
    EXPECT_TRUE(inner.IsActive());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "killed with its sequence"));
    // Setting a delay after the tween has started is reported by a warning and does not throw.
    played.SetDelay(2);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "already playing"));
}

}  // namespace
}  // namespace zindle
