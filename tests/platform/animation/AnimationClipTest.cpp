/*
 * Checks how keys become values, how play time becomes clip time, and how clip files are read.
 * Curves are sampled on their own first, and WrapTime then folds play time into a clip's length.
 * Parse turns JSON into a description, which together with resolved sprites makes an
 * AnimationClip, and DecodeAssetFile goes from file text to a finished clip through an
 * AssetResolver. ForEachEventPassed walks a clip's events over a stretch of play time. The tables
 * print the failing case and carry on, so one bad row does not hide the others.
 */
#include "platform/animation/AnimationClip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/animation/AnimationCurve.h"
#include "platform/animation/ClipPlayback.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/Texture2D.h"
#include "platform/resource/AssetDecoder.h"

namespace zindle {
namespace {

using ::testing::HasSubstr;

TEST(AnimationCurveTest, SamplesAtAndBetweenKeysPerInterpolation) {
    using I = AnimationCurve::Interpolation;
    // (0, 0) -> (1, 1) -> (2, -1); the first key leaves with slope 2, the rest are flat.
    const std::vector<Keyframe> keys = {{0, 0, 0, 2}, {1, 1, 0, 0}, {2, -1, 0, 0}};
    struct Case {
        I interpolation;
        float time, expected;
    };
    for (const Case& c : {
             // Outside its keys the curve holds its end values: time -1 gives 0 and time 3 gives
             // -1. Between keys it blends by the share of the span covered: 1.25 is a quarter of
             // the way from 1 to -1, so 1 + 0.25 * -2 = 0.5.
             Case{I::Linear, -1.0f, 0.0f},
             Case{I::Linear, 0.0f, 0.0f},
             Case{I::Linear, 0.5f, 0.5f},
             Case{I::Linear, 1.0f, 1.0f},
             Case{I::Linear, 1.25f, 0.5f},
             Case{I::Linear, 2.0f, -1.0f},
             Case{I::Linear, 3.0f, -1.0f},
             // Hermite basis at s = 0.5 with out-tangent 2 over a span of 1: 0.25 + 0.5.
             Case{I::Hermite, 0.0f, 0.0f},
             Case{I::Hermite, 0.5f, 0.75f},
             Case{I::Hermite, 1.0f, 1.0f},
             // Flat tangents: 1 - 2 * (3 s^2 - 2 s^3) at s = 0.25.
             Case{I::Hermite, 1.25f, 1.0f - 2.0f * 0.15625f},
             Case{I::Hermite, 2.5f, -1.0f},
         }) {
        AnimationCurve curve(keys, c.interpolation);
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f)
            << (c.interpolation == I::Linear ? "linear" : "hermite") << " at " << c.time;
    }
}

// Two keys at time 1 make a step over a span of zero length, which a plain blend could not divide
// by. The samples sit just either side of it, so the value at exactly 1 is left open.
TEST(AnimationCurveTest, KeysAtOneTimeJumpAndAnEmptyCurveIsZero) {
    AnimationCurve jump({{0, 0}, {1, 0}, {1, 5}, {2, 5}}, AnimationCurve::Interpolation::Linear);
    EXPECT_FLOAT_EQ(jump.Evaluate(0.999f), 0.0f);
    EXPECT_FLOAT_EQ(jump.Evaluate(1.001f), 5.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
}

TEST(AnimationClipTest, WrapModesMapPlayTimeAtAndPastTheEnds) {
    struct Case {
        WrapMode mode;
        float time, expected;
    };
    // The length is 2 throughout. Loop takes the remainder, so 2.0 is already the start again and
    // 5.0 gives 1.0. PingPong repeats after 4: 2.5 comes back as 4 - 2.5 = 1.5, and 4.5 is 0.5
    // into the next round. Once clamps at both ends.
    for (const Case& c : {
             Case{WrapMode::Once, -1.0f, 0.0f},
             Case{WrapMode::Once, 2.0f, 2.0f},
             Case{WrapMode::Once, 3.5f, 2.0f},
             Case{WrapMode::Loop, 2.0f, 0.0f},
             Case{WrapMode::Loop, 2.5f, 0.5f},
             Case{WrapMode::Loop, 5.0f, 1.0f},
             Case{WrapMode::PingPong, 1.5f, 1.5f},
             Case{WrapMode::PingPong, 2.0f, 2.0f},
             Case{WrapMode::PingPong, 2.5f, 1.5f},
             Case{WrapMode::PingPong, 4.0f, 0.0f},
             Case{WrapMode::PingPong, 4.5f, 0.5f},
         }) {
        EXPECT_NEAR(WrapTime(c.time, 2.0f, c.mode), c.expected, 1e-5f)
            << int(c.mode) << " at " << c.time;
    }
    // A floating-point remainder by zero is NaN, so a length of zero needs its own answer.
    EXPECT_EQ(WrapTime(3.0f, 0.0f, WrapMode::Loop), 0.0f) << "an empty clip stays at 0";
}

// The tracks end at 0.5, 0.75 and 0 and the event lies at 1.5, so a length taken from the curves
// alone would come out as 0.5 and cut the event off.
TEST(AnimationClipTest, ReadsEveryKindOfTrackAndTakesItsLengthFromTheLastKey) {
    auto clip = AnimationClipDescription::Parse(R"({
        "wrapMode": "pingPong",
        "curves": [{"path": "Child", "property": "alpha", "interpolation": "linear",
                    "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 0}]}],
        "active": [{"keys": [{"time": 0.75, "value": false}]}],
        "sprites": [{"keys": [{"time": 0, "sprite": {"asset": "a", "bundle": "art"}}]}],
        "events": [{"time": 1.5, "functionName": "Hit", "stringParameter": "x"}]
    })",
                                                "Fade.anim.json");
    EXPECT_EQ(clip.wrapMode, WrapMode::PingPong);
    ASSERT_EQ(clip.curves.size(), 1u);
    EXPECT_EQ(clip.curves[0].path, "Child");
    EXPECT_EQ(clip.curves[0].property, AnimatedProperty::ColorA);
    EXPECT_EQ(clip.curves[0].curve.interpolation(), AnimationCurve::Interpolation::Linear);
    ASSERT_EQ(clip.actives.size(), 1u);
    EXPECT_FALSE(clip.actives[0].keys[0].value);
    ASSERT_EQ(clip.sprites.size(), 1u);
    // A reference reads as bundle, colon, asset. SpriteShelf below looks its sprites up by the
    // same string.
    EXPECT_EQ(clip.sprites[0].keys[0].value.Describe(), "art:a");
    // Sprites are handed over apart from the description, as one inner list per sprite track with
    // one entry per key. Here that is one track with one key, whose sprite is null.
    AnimationClip made("Fade", clip, {{nullptr}});
    EXPECT_FLOAT_EQ(made.length(), 1.5f) << "the event is the last point";
    EXPECT_EQ(made.events()[0].stringParameter, "x");
}

TEST(AnimationClipTest, ADamagedClipIsRefusedNamingTheFileAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A message gives the file, then the path of the field with indexes from 0, then the reason.
    // Unknown members are refused too, so a slip such as "function" for "functionName" does not
    // silently lose the event's name. The case with sprite 3 stops after the field and leaves the
    // reason open.
    for (const Case& c : {
             Case{"[1]", "Bad.anim.json: a clip file holds one JSON object"},
             Case{"{", "Bad.anim.json: not valid JSON"},
             Case{R"({"wrapMode": "forever"})",
                  R"(Bad.anim.json: "wrapMode": must be "once", "loop" or "pingPong")"},
             Case{R"({"curves": [{"property": "position.w", "keys": [{"time": 0, "value": 0}]}]})",
                  R"(Bad.anim.json: "curves[0].property": unknown property "position.w")"},
             Case{R"({"curves": [{"property": "scale.x", "keys": []}]})",
                  R"(Bad.anim.json: "curves[0].keys": a curve needs at least one key)"},
             Case{R"({"curves": [{"property": "scale.x",
                                  "keys": [{"time": 1, "value": 0}, {"time": 0.5, "value": 1}]}]})",
                  R"(Bad.anim.json: "curves[0].keys[1].time": keys must come in increasing time)"},
             Case{R"({"curves": [{"property": "scale.x", "keys": [{"time": -1, "value": 0}]}]})",
                  R"(Bad.anim.json: "curves[0].keys[0].time": must not be negative)"},
             Case{R"({"curves": [{"property": "scale.x", "keys": [{"time": 0}]}]})",
                  R"(Bad.anim.json: "curves[0].keys[0].value": missing)"},
             Case{R"({"active": [{"keys": [{"time": 0, "value": 1}]}]})",
                  R"(Bad.anim.json: "active[0].keys[0].value": must be true or false)"},
             Case{R"({"sprites": [{"keys": [{"time": 0, "sprite": 3}]}]})",
                  R"(Bad.anim.json: "sprites[0].keys[0].sprite": )"},
             Case{R"({"events": [{"time": 0, "function": "Hit"}]})",
                  R"(Bad.anim.json: "events[0].function": unknown member)"},
             Case{R"({"loop": true})", R"(Bad.anim.json: "loop": unknown member)"},
         }) {
        try {
            AnimationClipDescription::Parse(c.text, "Bad.anim.json");
            // Reached when Parse returns instead of throwing. It records the failure without
            // ending the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const AnimationClipError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.text;
        }
    }
}

// Resolves references from a map keyed by "bundle:asset". The requested type is ignored, and an
// unknown key gives null, which the decoder has to report as a missing sprite.
struct SpriteShelf : AssetResolver {
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    std::shared_ptr<Object> Resolve(const AssetRef& ref, std::type_index) override {
        auto it = sprites.find(ref.Describe());
        return it == sprites.end() ? nullptr : it->second;
    }
};

TEST(AnimationClipTest, LoadsAsAnAssetWithItsSpritesResolved) {
    SpriteShelf shelf;
    auto texture = std::make_shared<Texture2D>("coin", 1, 1, std::vector<Rgba8>(1));
    shelf.sprites["art:coin"] = Sprite::WholeOf(texture);
    const std::string text =
        R"({"sprites": [{"keys": [{"time": 0.25, "sprite": {"asset": "coin", "bundle": "art"}}]}]})";
    std::string error;
    auto asset =
        DecodeAssetFile("Spin.anim.json", text, "bundles/Art/Spin.anim.json", shelf, &error);
    // The cast gives null both when decoding failed and when the asset is of another type; the
    // assertion then prints the decoder's message.
    auto clip = std::dynamic_pointer_cast<AnimationClip>(asset);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->GetName(), "Spin");
    // Compares pointers, so the clip must hold the very sprite the resolver returned and not an
    // equal one.
    EXPECT_EQ(clip->sprites()[0].keys[0].value, shelf.sprites["art:coin"]);

    // With the shelf empty the same text is still valid JSON, but its reference leads nowhere. The
    // message starts with the third argument, the full path, and not with the bare file name.
    shelf.sprites.clear();
    EXPECT_FALSE(
        DecodeAssetFile("Spin.anim.json", text, "bundles/Art/Spin.anim.json", shelf, &error));
    EXPECT_EQ(
        error,
        "bundles/Art/Spin.anim.json: \"sprites[0].keys[0].sprite\": sprite art:coin not found");
}

}  // namespace
}  // namespace zindle

namespace zindle {
namespace {

// On the way forward an event at the start of the stretch counts and one at its end waits for the
// next, so consecutive stretches do not report it twice. The clip's own end is the exception: Once
// from 0.5 to 1.0 gives both 5 and 10.
TEST(ClipEventsTest, EventsPassedBetweenTwoPlayTimesComeInTheOrderPlayMeetsThem) {
    AnimationClip clip;
    for (float time : {0.0f, 0.5f, 1.0f}) {
        AnimationEvent event;
        event.time = time;
        // Names an event by its time in tenths: 0, 5 and 10. The clip has no curves, so its length
        // of 1 comes from the last event.
        event.functionName = std::to_string(int(time * 10));
        clip.AddEvent(event);
    }
    struct Case {
        WrapMode mode;
        double from, to;
        std::string expected;
    };
    // The times are unwrapped play times. Loop from 0.2 to 2.2 meets 10 and then 0 at both seams,
    // 1.0 and 2.0. PingPong from 1.5 to 3.5 leaves out the 5 it starts on while running backwards,
    // meets 0 at 2.0, 5 at 2.5 and 10 once at the turn, and counts the 5 at 3.5 where it ends.
    for (const Case& c : {
             Case{WrapMode::Once, 0.0, 0.2, "0"},
             Case{WrapMode::Once, 0.2, 0.5, ""},
             Case{WrapMode::Once, 0.5, 1.0, "5 10"},
             Case{WrapMode::Loop, 0.2, 2.2, "5 10 0 5 10 0"},
             Case{WrapMode::PingPong, 0.0, 2.0, "0 5 10 5 0"},
             Case{WrapMode::PingPong, 1.5, 3.5, "0 5 10 5"},
         }) {
        std::string heard;
        ForEachEventPassed(clip, c.mode, c.from, c.to, [&](const AnimationEvent& event) {
            heard += (heard.empty() ? "" : " ") + event.functionName;
        });
        EXPECT_EQ(heard, c.expected) << int(c.mode) << " from " << c.from << " to " << c.to;
    }
}

}  // namespace
}  // namespace zindle
