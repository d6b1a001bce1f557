/*
 * Checks how a skeleton animation turns a time into a pose. The first test feeds fractions of the
 * time between two keys straight into SkeletonCurve and compares the share of the way that comes
 * out. The second parses a small JSON skeleton whose one animation drives rotation, translation,
 * scale, shear, colour, attachment and draw order together, applies it at chosen times to a newly
 * built Skeleton, and reads the bone and slot back. Expected values combine the setup pose with
 * the key values, so editing the JSON means reworking the table.
 */
#include "platform/skeleton/SkeletonClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonCurve.h"

namespace zindle {
namespace {

TEST(SkeletonCurveTest, MapsTimeToTheWayPerCurveKind) {
    struct Case {
        SkeletonCurve curve;
        // The fraction is the share of the time between two keys, and the expected value is the
        // share of the way between their values.
        float fraction, expected;
    };
    const SkeletonCurve linear;
    const SkeletonCurve stepped{SkeletonCurve::Kind::Stepped};
    // At curve parameter 0.5 a cubic from 0 to 1 with handles p1, p2 is 0.375 (p1 + p2) + 0.125;
    // at 0.25 it is 0.421875 p1 + 0.140625 p2 + 0.015625.
    const SkeletonCurve easeIn = SkeletonCurve::Bezier(0.42f, 0, 1, 1);
    // At parameter 0.5 the time is 0.375 * (0.25 + 0.25) + 0.125 = 0.3125 and the way is 0.375 *
    // (0.1 + 1) + 0.125 = 0.5375, which gives the case below.
    const SkeletonCurve ease = SkeletonCurve::Bezier(0.25f, 0.1f, 0.25f, 1);
    // The y handles leave 0..1 while the x handles stay inside. At parameter 0.25 the time is
    // 0.421875 * 0.5 + 0.140625 * 0.5 + 0.015625 = 0.296875; in the way the handle terms cancel
    // and leave 0.015625.
    const SkeletonCurve back = SkeletonCurve::Bezier(0.5f, -0.5f, 0.5f, 1.5f);
    for (const Case& c : {
             Case{linear, 0.0f, 0.0f},
             Case{linear, 0.3f, 0.3f},
             Case{linear, 1.0f, 1.0f},
             Case{stepped, 0.0f, 0.0f},
             Case{stepped, 0.99f, 0.0f},
             Case{easeIn, 0.0f, 0.0f},
             Case{easeIn, 0.6575f, 0.5f},
             Case{easeIn, 1.0f, 1.0f},
             Case{ease, 0.3125f, 0.5375f},
             Case{back, 0.5f, 0.5f},
             Case{back, 0.296875f, 0.015625f},
             // Handles on the diagonal make the identity.
             Case{SkeletonCurve::Bezier(0, 0, 1, 1), 0.3f, 0.3f},
         }) {
        EXPECT_NEAR(c.curve.Apply(c.fraction), c.expected, 1e-4f)
            << int(c.curve.kind) << " (" << c.curve.x1 << ", " << c.curve.y1 << ", " << c.curve.x2
            << ", " << c.curve.y2 << ") at " << c.fraction;
    }
}

// Setup: "root" turned 10° and stretched 2x; slots "a" (showing "one") and "b".
std::shared_ptr<const SkeletonData> MovingSkeleton() {
    // Bone keys are relative to the setup pose: angles add to the 10° and scales multiply the 2x,
    // so a scale key of 3 gives scaleX 6. Colour and attachment keys replace the slot's values.
    return SkeletonData::Parse(R"({
      "bones": [{"name": "root", "rotation": 10, "scaleX": 2}],
      "slots": [{"name": "a", "bone": "root", "attachment": "one"}, {"name": "b", "bone": "root"}],
      "skins": {"default": {"a": {"one": {"sprite": {"asset": "one", "bundle": "s"}, "width": 1, "height": 1},
                                  "two": {"sprite": {"asset": "two", "bundle": "s"}, "width": 1, "height": 1}}}},
      "animations": {"move": {
        "bones": {"root": {
          "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90, "curve": "stepped"},
                     {"time": 2, "angle": 170}, {"time": 3, "angle": -170}],
          "translate": [{"time": 0, "x": 0, "y": 0, "curve": [0.42, 0, 1, 1]}, {"time": 1, "x": 10, "y": 20}],
          "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 2, "x": 3, "y": 0.5}],
          "shear": [{"time": 0}, {"time": 1, "x": 30, "y": -30}]}},
        "slots": {"a": {"color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 2, "color": [0, 0.5, 1, 0]}],
                        "attachment": [{"time": 0.5, "name": "two"}, {"time": 1.5, "name": null}]}},
        "drawOrder": [{"time": 1, "order": ["b", "a"]}, {"time": 2}]
      }}
    })",
                               "Move.skel.json");
}

TEST(SkeletonClipTest, SamplesEveryTimelineKindAtAndBetweenKeys) {
    auto data = MovingSkeleton();
    const SkeletonClip& move = *data->FindAnimation("move");
    // The last key of the longest timeline, rotate at time 3, sets the duration; the other
    // timelines end by time 2.
    EXPECT_FLOAT_EQ(move.duration, 3.0f);
    struct Case {
        float time;
        float rotation, x, y, scaleX, scaleY, shearX, alpha;
        const char* attachment;  // null: the slot shows nothing
        // Index of the slot at the back: 0 is "a" and 1 is "b".
        int firstDrawn;
    };
    for (const Case& c : {
             // Before a timeline's first key it holds that key's value (the draw order's at 1).
             Case{0.0f, 10, 0, 0, 2, 1, 0, 1, "two", 1},
             // The translate key eases in: at 0.6575 of the time it is half way.
             Case{0.6575f, 10 + 0.6575f * 90, 5, 10, 2 * 1.6575f, 1 - 0.6575f * 0.25f, 0.6575f * 30,
                  1 - 0.6575f / 2, "two", 1},
             Case{1.0f, 100, 10, 20, 4, 0.75f, 30, 0.5f, "two", 1},
             // The stepped rotate key holds until the next one.
             Case{1.5f, 100, 10, 20, 5, 0.625f, 30, 0.25f, nullptr, 1},
             Case{2.0f, 180, 10, 20, 6, 0.5f, 30, 0.0f, nullptr, 0},
             // 170 -> -170 goes the short way, through 180.
             Case{2.5f, 190, 10, 20, 6, 0.5f, 30, 0.0f, nullptr, 0},
             Case{5.0f, -160, 10, 20, 6, 0.5f, 30, 0.0f, nullptr, 0},
         }) {
        // A new skeleton for each time keeps one case's pose from leaking into the next.
        Skeleton skeleton(data);
        move.Apply(skeleton, c.time);
        const Bone& root = skeleton.Bones()[0];
        const Slot& a = skeleton.Slots()[0];
        SCOPED_TRACE("at " + std::to_string(c.time));
        // Angles are compared modulo 360, because 190 and -170 are the same turn and the sampled
        // value may be either.
        EXPECT_NEAR(std::remainder(root.rotation - c.rotation, 360.0f), 0.0f, 1e-3f);
        EXPECT_NEAR(root.x, c.x, 1e-3f);
        EXPECT_NEAR(root.y, c.y, 1e-3f);
        EXPECT_NEAR(root.scaleX, c.scaleX, 1e-4f);
        EXPECT_NEAR(root.scaleY, c.scaleY, 1e-4f);
        EXPECT_NEAR(root.shearX, c.shearX, 1e-4f);
        // The shear keys mirror each other, 30 against -30, so one column serves both axes.
        EXPECT_NEAR(root.shearY, -c.shearX, 1e-4f);
        EXPECT_NEAR(a.color.a, c.alpha, 1e-5f);
        // Green falls from 1 to 0.5 while alpha falls from 1 to 0, so it loses half as much: alpha
        // 0.25 goes with green 0.625.
        EXPECT_NEAR(a.color.g, 1 - (1 - c.alpha) / 2, 1e-5f);
        if (c.attachment) {
            // Stops the test here on null, since the next line reads through the pointer.
            ASSERT_NE(a.attachment, nullptr);
            EXPECT_EQ(a.attachment->name, c.attachment);
        } else {
            EXPECT_EQ(a.attachment, nullptr);
        }
        EXPECT_EQ(skeleton.DrawOrder()[0], c.firstDrawn);
    }
}

}  // namespace
}  // namespace zindle
