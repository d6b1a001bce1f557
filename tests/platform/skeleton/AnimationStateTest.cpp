#include "platform/skeleton/AnimationState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Log.h"

namespace zindle {
namespace {

using ::testing::ElementsAre;

// "root" (setup rotation 10) with one slot. "a" holds x at 100 and turns the root by 40, "b"
// runs x from 200 to 400 over a second, "c" holds x at 300, "top" holds x at 1000.
// "walk" (1 s) raises "tick" at 0 and "step" at 0.5; "wave" (0.5 s) raises "done" at its end.
std::shared_ptr<const SkeletonData> StateSkeleton() {
    return SkeletonData::Parse(R"({
      "bones": [{"name": "root", "rotation": 10}],
      "slots": [{"name": "s", "bone": "root"}],
      "events": {"tick": {}, "step": {"int": 7}, "done": {"string": "bye"}},
      "mix": {"pairs": [{"from": "a", "to": "b", "duration": 0.4}]},
      "animations": {
        "a": {"bones": {"root": {"translate": [{"time": 0, "x": 100}], "rotate": [{"time": 0, "angle": 40}]}}},
        "b": {"bones": {"root": {"translate": [{"time": 0, "x": 200}, {"time": 1, "x": 400}]}}},
        "c": {"bones": {"root": {"translate": [{"time": 0, "x": 300}]}}},
        "top": {"bones": {"root": {"translate": [{"time": 0, "x": 1000}]}}},
        "walk": {"bones": {"root": {"rotate": [{"time": 0}, {"time": 1}]}},
                 "events": [{"time": 0, "name": "tick"}, {"time": 0.5, "name": "step"}]},
        "wave": {"events": [{"time": 0.5, "name": "done"}]}
      }
    })",
                               "State.skel.json");
}

TEST(AnimationStateTest, MixingHalfwayThroughAMixWeighsTheWholeChain) {
    auto data = StateSkeleton();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetMix("b", "c", 0.4f);
    ASSERT_FLOAT_EQ(state.SetAnimation(0, "a", true)->MixDuration, 0.0f);
    state.Update(0.1f);
    EXPECT_FLOAT_EQ(state.SetAnimation(0, "b", false)->MixDuration, 0.4f) << "from the file";
    state.Update(0.2f);
    state.SetAnimation(0, "c", false);
    state.Update(0.1f);
    state.Apply(skeleton);
    // c has mixed in a quarter; b, three quarters of the way in over a, keeps the rest:
    // c 0.25, b 0.75 * 0.75 = 0.5625, a 0.75 * 0.25 = 0.1875. b has played 0.3 s (x 260).
    const Bone& root = skeleton.Bones()[0];
    EXPECT_NEAR(root.x, 0.25f * 300 + 0.5625f * 260 + 0.1875f * 100, 1e-3f);
    // Only a turns the bone; the rest of the weight stays with the setup pose.
    EXPECT_NEAR(root.rotation, 10 + 40 * 0.1875f, 1e-3f);

    // A higher track without a mix replaces what it keys and leaves the rest.
    state.SetAnimation(1, "top", false);
    state.Apply(skeleton);
    const float below = 0.25f * 300 + 0.5625f * 260 + 0.1875f * 100;
    EXPECT_NEAR(root.x, 1000, 1e-3f);
    EXPECT_NEAR(root.rotation, 10 + 40 * 0.1875f, 1e-3f);
    // Set from an empty animation, it fades in over what lies beneath.
    state.SetEmptyAnimation(1, 0);
    state.SetAnimation(1, "top", false)->MixDuration = 0.4f;
    state.Apply(skeleton);
    EXPECT_NEAR(root.x, below, 1e-3f);
    state.ClearTrack(1);

    // Once c has mixed in fully, b and a are gone and c alone poses.
    state.Update(0.3f);
    state.Apply(skeleton);
    EXPECT_EQ(state.GetCurrent(0)->MixingFrom(), nullptr);
    EXPECT_NEAR(root.x, 300, 1e-3f);
    EXPECT_NEAR(root.rotation, 10, 1e-3f);

    // An empty animation mixes the track back to the setup pose.
    state.SetEmptyAnimation(0, 0.5f);
    state.Update(0.25f);
    state.Apply(skeleton);
    EXPECT_NEAR(root.x, 150, 1e-3f);
}

TEST(AnimationStateTest, QueuedEntriesStartByTheirDelay) {
    auto data = StateSkeleton();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetMix("b", "c", 0.4f);
    TrackEntry* b = state.SetAnimation(0, "b", false);
    // A delay of minus the mix starts c 0.4 s before b's end, so the mix ends with b.
    TrackEntry* c = state.AddAnimation(0, "c", false, -0.4f);
    EXPECT_FLOAT_EQ(c->MixDuration, 0.4f);
    EXPECT_EQ(b->Next(), c);
    for (int i = 0; i < 4; ++i) state.Update(0.125f);
    EXPECT_EQ(state.GetCurrent(0), b) << "at 0.5 s";
    state.Update(0.125f);
    ASSERT_EQ(state.GetCurrent(0), c);
    EXPECT_EQ(c->MixingFrom(), b);
    EXPECT_NEAR(c->TrackTime(), 0.025f, 1e-5f) << "c plays what was left of the update";
    for (int i = 0; i < 3; ++i) state.Update(0.125f);
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.Bones()[0].x, 300, 1e-3f) << "mixed in at b's end";
    state.Update(0.125f);
    EXPECT_EQ(c->MixingFrom(), nullptr);

    // On an empty track the delay is a wait during which the entry poses nothing.
    TrackEntry* top = state.AddAnimation(1, "top", false, 0.25f);
    EXPECT_EQ(state.GetCurrent(1), top);
    state.Update(0.125f);
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.Bones()[0].x, 300, 1e-3f);
    state.Update(0.25f);
    state.Apply(skeleton);
    EXPECT_NEAR(skeleton.Bones()[0].x, 1000, 1e-3f);
    EXPECT_NEAR(top->TrackTime(), 0.125f, 1e-5f);
}

TEST(AnimationStateTest, ApplyRefusesASkeletonOfOtherData) {
    AnimationState state(StateSkeleton());
    state.SetAnimation(0, "top", false);
    Skeleton other(
        SkeletonData::Parse(R"({"bones": [{"name": "root", "x": 5}]})", "Other.skel.json"));
    LogCapture log;
    state.Apply(other);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the skeleton is of other skeleton data"));
    EXPECT_FLOAT_EQ(other.Bones()[0].x, 5.0f);
}

TEST(AnimationStateTest, ALoopFarShorterThanAnUpdateReportsBoundedCompletions) {
    auto data = SkeletonData::Parse(R"({"bones": [{"name": "root"}], "animations": {"blip":
        {"bones": {"root": {"rotate": [{"time": 0}, {"time": 1e-30, "angle": 5}]}}}}})",
                                    "Blip.skel.json");
    AnimationState state(data);
    int completions = 0;
    state.OnComplete = [&](TrackEntry&) { ++completions; };
    state.SetAnimation(0, "blip", true);
    state.Update(1.0f);
    state.Update(1.0f);
    EXPECT_GT(completions, 0);
    EXPECT_LE(completions, 2 * (AnimationState::kMaxLoopsPerUpdate + 1));
}

// Writes down every moment the state reports, with the update it was reported in.
struct Journal {
    int frame = 0;
    std::vector<std::string> lines;

    void Listen(AnimationState& state) {
        auto note = [this](const char* moment) {
            return [this, moment](TrackEntry& entry) {
                lines.push_back("f" + std::to_string(frame) + " " + moment + " " +
                                entry.AnimationName());
            };
        };
        state.OnStart = note("start");
        state.OnInterrupt = note("interrupt");
        state.OnComplete = note("complete");
        state.OnEnd = note("end");
        state.OnEvent = [this](TrackEntry& entry, const SkeletonEvent& event) {
            lines.push_back("f" + std::to_string(frame) + " " + entry.AnimationName() + " " +
                            event.name + "@" + std::to_string(event.time).substr(0, 3) + " " +
                            std::to_string(event.intValue) + event.stringValue);
        };
    }
    void Step(AnimationState& state, int frames) {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            state.Update(0.125f);
        }
    }
};

TEST(AnimationStateTest, ReportsASequenceInTimeOrder) {
    auto data = StateSkeleton();
    AnimationState state(data);
    Journal journal;
    journal.Listen(state);
    state.SetAnimation(0, "walk", true);
    // Queued to start at 2.5 s of walk's track time.
    TrackEntry* wave = state.AddAnimation(0, "wave", false, 2.5f);
    std::vector<std::string> own;
    wave->OnStart = [&](TrackEntry&) { own.push_back("own start " + journal.lines.back()); };
    journal.Step(state, 26);
    state.ClearTrack(0);
    journal.Step(state, 1);
    // Update n covers track time [(n-1)/8, n/8).
    EXPECT_THAT(journal.lines,
                ElementsAre("f1 start walk", "f1 walk tick@0.0 0", "f5 walk step@0.5 7",
                            "f9 complete walk", "f9 walk tick@0.0 0", "f13 walk step@0.5 7",
                            "f17 complete walk", "f17 walk tick@0.0 0", "f21 walk step@0.5 7",
                            "f21 interrupt walk", "f21 start wave", "f21 end walk",
                            "f25 wave done@0.5 0bye", "f25 complete wave", "f27 end wave"));
    EXPECT_THAT(own, ElementsAre("own start f21 interrupt walk")) << "an entry's own listener "
                                                                     "runs before the state's";
}

TEST(AnimationStateTest, ListenersMayReplaceAndClearFromInsideAReport) {
    auto data = StateSkeleton();
    AnimationState state(data);
    Journal journal;
    journal.Listen(state);
    TrackEntry* walk = state.SetAnimation(0, "walk", true);
    walk->OnEvent = [&](TrackEntry&, const SkeletonEvent& event) {
        if (event.name != "step") return;
        TrackEntry* wave = state.SetAnimation(0, "wave", false);
        wave->OnComplete = [&](TrackEntry& entry) {
            state.ClearTrack(entry.TrackIndex());
            EXPECT_EQ(state.GetCurrent(0), nullptr);
            EXPECT_EQ(state.SetAnimation(0, "jump", false), nullptr) << "no such animation";
        };
    };
    LogCapture log;
    journal.Step(state, 10);
    EXPECT_THAT(journal.lines,
                ElementsAre("f1 start walk", "f1 walk tick@0.0 0", "f5 walk step@0.5 7",
                            "f5 interrupt walk", "f5 start wave", "f6 end walk",
                            "f10 wave done@0.5 0bye", "f10 complete wave", "f10 end wave"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no animation \"jump\""));
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

}  // namespace
}  // namespace zindle
