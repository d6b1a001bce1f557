/*
 * Checks posing against numbers worked out by hand. A chain of three bones is parsed, its world
 * transforms are updated, and then bone axes, attachment vertices, triangles and bounds are read
 * back. The order of calls matters: a change to a bone's local values, or a return to the setup
 * pose, is followed by UpdateWorldTransform before world values or vertices are read. The last
 * test switches attachments and skins by name, where a refused name returns false and logs an
 * error.
 */
#include "platform/skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/base/Log.h"

namespace zindle {
namespace {

// Sine and cosine of 45°; cos 135° is its negative.
constexpr float kHalfRoot2 = 0.70710678f;

// root at (10, 20) turned 90°; "upper" 5 along it, stretched 2x along its own x; "lower" at
// (3, 1) in "upper" with its y axis sheared 45°. Slots: a turned region on "upper", a mesh on
// "lower" with one weighted vertex.
std::shared_ptr<const SkeletonData> ChainSkeleton() {
    // The tests address bones and slots by index, so their order here matters: root 0, upper 1,
    // lower 2, and plate 0, skin 1. "dent" exists only in the default skin, which lets a test see
    // the "small" skin fall back to it.
    return SkeletonData::Parse(R"({
      "bones": [{"name": "root", "x": 10, "y": 20, "rotation": 90},
                {"name": "upper", "parent": "root", "x": 5, "scaleX": 2},
                {"name": "lower", "parent": "upper", "x": 3, "y": 1, "shearY": 45}],
      "slots": [{"name": "plate", "bone": "upper", "attachment": "plate"},
                {"name": "skin", "bone": "lower", "attachment": "skin"}],
      "skins": {
        "default": {
          "plate": {"plate": {"sprite": {"asset": "plate", "bundle": "b"},
                              "x": 1, "rotation": 90, "width": 4, "height": 2},
                    "dent": {"sprite": {"asset": "dent", "bundle": "b"}, "width": 1, "height": 1}},
          "skin": {"skin": {"type": "mesh", "sprite": {"asset": "skin", "bundle": "b"},
                            "triangles": [0, 1, 2],
                            "vertices": [{"uv": [0, 0], "x": 1, "y": 1},
                                         {"uv": [1, 0], "weights": [
                                             {"bone": "upper", "x": 1, "weight": 0.25},
                                             {"bone": "root", "y": 2, "weight": 0.75}]},
                                         {"uv": [0.5, 1]}]}}
        },
        "small": {"plate": {"plate": {"sprite": {"asset": "plate", "bundle": "b"},
                                      "width": 2, "height": 2}}}
      }
    })",
                               "Chain.skel.json");
}

// The bone's x axis in the world is (a, c) and its y axis is (b, d), so a local point (x, y) lands
// at (a x + b y + worldX, c x + d y + worldY). Failures print the bone's name.
void ExpectWorld(const Bone& bone, float a, float b, float c, float d, float x, float y) {
    EXPECT_NEAR(bone.a, a, 1e-5f) << bone.data->name;
    EXPECT_NEAR(bone.b, b, 1e-5f) << bone.data->name;
    EXPECT_NEAR(bone.c, c, 1e-5f) << bone.data->name;
    EXPECT_NEAR(bone.d, d, 1e-5f) << bone.data->name;
    EXPECT_NEAR(bone.worldX, x, 1e-4f) << bone.data->name;
    EXPECT_NEAR(bone.worldY, y, 1e-4f) << bone.data->name;
}

void ExpectVertex(const SkeletonVertex& vertex, float x, float y, float u, float v) {
    EXPECT_NEAR(vertex.x, x, 1e-4f);
    EXPECT_NEAR(vertex.y, y, 1e-4f);
    EXPECT_FLOAT_EQ(vertex.u, u);
    EXPECT_FLOAT_EQ(vertex.v, v);
}

TEST(SkeletonTest, ChainOfRotationScaleAndShearGivesHandComputedWorldTransforms) {
    Skeleton skeleton(ChainSkeleton());
    skeleton.UpdateWorldTransform();
    const auto& bones = skeleton.Bones();
    // root: x axis (cos 90, sin 90) = (0, 1), y axis (cos 180, sin 180) = (-1, 0).
    ExpectWorld(bones[0], 0, -1, 1, 0, 10, 20);
    // upper: local x axis (2, 0), y axis (0, 1), through root; origin root * (5, 0).
    ExpectWorld(bones[1], 0, -1, 2, 0, 10, 25);
    // lower: local x axis (1, 0), y axis (cos 135, sin 135); origin upper * (3, 1).
    ExpectWorld(bones[2], 0, -kHalfRoot2, 2, -2 * kHalfRoot2, 9, 31);

    // Moving a parent moves its children on the next update.
    skeleton.FindBone("root")->x = 0;
    // Only the root's x changed, from 10 to 0, so "lower" shifts by the same 10, from 9 to -1.
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(bones[2].worldX, -1, 1e-4f);
    skeleton.SetToSetupPose();
    // Still needed after the reset, so that the world values are worked out again from the
    // restored local pose.
    skeleton.UpdateWorldTransform();
    EXPECT_NEAR(bones[2].worldX, 9, 1e-4f);
}

TEST(SkeletonTest, RegionAndMeshVerticesFollowTheirBonesAndWeights) {
    Skeleton skeleton(ChainSkeleton());
    skeleton.UpdateWorldTransform();
    std::vector<SkeletonVertex> vertices;

    // The 4x2 plate turned 90° about its centre (1, 0) in "upper": corners (2, -2), (2, 2),
    // (0, 2), (0, -2), then through upper's world transform.
    skeleton.ComputeWorldVertices(0, vertices);
    ASSERT_EQ(vertices.size(), 4u);
    // Upper's transform takes (x, y) to (10 - y, 25 + 2x), so the corner (2, -2) lands at (12,
    // 29).
    ExpectVertex(vertices[0], 12, 29, 0, 0);
    ExpectVertex(vertices[1], 8, 29, 1, 0);
    ExpectVertex(vertices[2], 8, 25, 1, 1);
    ExpectVertex(vertices[3], 12, 25, 0, 1);
    // The four corners make two triangles that share the diagonal from corner 0 to corner 2.
    EXPECT_EQ(skeleton.Triangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3}));

    skeleton.ComputeWorldVertices(1, vertices);
    // The same vector held four vertices before, so the call replaces its contents instead of
    // appending.
    ASSERT_EQ(vertices.size(), 3u);
    // Unweighted (1, 1) in "lower".
    ExpectVertex(vertices[0], 9 - kHalfRoot2, 33 - 2 * kHalfRoot2, 0, 0);
    // 0.25 * upper(1, 0) = (10, 27) plus 0.75 * root(0, 2) = (8, 20).
    ExpectVertex(vertices[1], 8.5f, 21.75f, 1, 0);
    // This vertex gives no position, so it sits at (0, 0) in "lower", which is that bone's origin
    // (9, 31).
    ExpectVertex(vertices[2], 9, 31, 0.5f, 1);
    EXPECT_EQ(skeleton.Triangles(1), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(skeleton.AttachmentSprite(1)->name, "skin");

    // The box spans both slots: the plate sets the x range 8 to 12, while the mesh sets the y
    // range, from its weighted vertex at 21.75 to its first vertex at about 31.586.
    Rect bounds = skeleton.Bounds();
    EXPECT_NEAR(bounds.xMin(), 8, 1e-4f);
    EXPECT_NEAR(bounds.yMin(), 21.75f, 1e-4f);
    EXPECT_NEAR(bounds.xMax(), 12, 1e-4f);
    EXPECT_NEAR(bounds.yMax(), 33 - 2 * kHalfRoot2, 1e-4f);
}

TEST(SkeletonTest, AttachmentsAndSkinsSwitchByName) {
    // Created before the calls that fail, so that their messages are captured for the checks
    // below.
    LogCapture log;
    Skeleton skeleton(ChainSkeleton());
    std::vector<SkeletonVertex> vertices;

    EXPECT_TRUE(skeleton.SetAttachment("plate", "dent"));
    EXPECT_EQ(skeleton.AttachmentSprite(0)->name, "dent");
    // "skin" is a real attachment, but of the other slot; names are looked up within the slot
    // given.
    EXPECT_FALSE(skeleton.SetAttachment("plate", "skin")) << "another slot's attachment";
    EXPECT_FALSE(skeleton.SetAttachment("elbow", "dent"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "slot \"plate\" has no attachment \"skin\""));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no slot \"elbow\""));
    EXPECT_EQ(skeleton.AttachmentSprite(0)->name, "dent") << "a refused name changes nothing";

    EXPECT_TRUE(skeleton.SetAttachment("plate", ""));
    // A slot that shows nothing gives no vertices, no triangles and a null sprite, so a caller
    // must check the sprite before reading it.
    skeleton.ComputeWorldVertices(0, vertices);
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(skeleton.Triangles(0).empty());
    EXPECT_EQ(skeleton.AttachmentSprite(0), nullptr);

    // A skin swaps what slots show by name; the setup pose picks the skin's own.
    skeleton.SetToSetupPose();
    // The slot already shows "plate", so the change of skin alone puts the small skin's attachment
    // of that name in its place.
    EXPECT_TRUE(skeleton.SetSkin("small"));
    skeleton.UpdateWorldTransform();
    skeleton.ComputeWorldVertices(0, vertices);
    ASSERT_EQ(vertices.size(), 4u);
    // This plate is neither shifted nor turned, so its first corner is (-1, -1) and x is 10 + 1 =
    // 11; the default skin's plate would give 12.
    EXPECT_NEAR(vertices[0].x, 11, 1e-4f) << "the 2x2 plate of the small skin";
    EXPECT_TRUE(skeleton.SetAttachment("plate", "dent")) << "the default skin fills in";
    EXPECT_FALSE(skeleton.SetSkin("huge"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no skin \"huge\""));
}

}  // namespace
}  // namespace zindle
