/*
 * Checks the arithmetic that links local and world placement, and the parent and child lists it
 * runs through. The tests build small hierarchies in the fixture's engine, set local values and
 * compare world results within a tolerance, or set world values and read back the local ones.
 * Angles are degrees about z, counter-clockwise, with up as the zero direction for turning.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace zindle {
namespace {

using ::testing::ElementsAre;

// Rotations go through rounded trigonometry, so components are compared to within 1e-4 instead of
// exactly.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class TransformTest : public ::testing::Test {
  protected:
    // The reference stays good after the handle is gone, because the engine's scene holds the
    // object.
    Transform& Make(const char* name, Transform* parent = nullptr) {
        return SceneObject::Create(name, parent ? &parent->GetSceneObject() : nullptr)
            ->GetTransform();
    }
    std::vector<std::string> ChildNames(const Transform& parent) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < parent.ChildCount(); ++i)
            names.push_back(parent.GetChild(i).GetName());
        return names;
    }
    Engine engine;
};

TEST_F(TransformTest, WorldPlacementComposesParentsAndEulerZIsCounterClockwise) {
    Transform& parent = Make("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerZ(90);
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("Child", &parent);
    child.SetLocalPosition({1, 0, 0});

    // Scale first, then rotate, then move: (1,0,0) becomes (2,0,0), then (0,2,0), then (10,2,0).
    ExpectNear(child.GetPosition(), {10, 2, 0}, "rotated and scaled by the parent");
    ExpectNear(parent.Up(), {-1, 0, 0}, "90 degrees turns up to the left");
    ExpectNear(child.GetLossyScale(), {2, 2, 2}, "lossy scale");
    EXPECT_NEAR(child.GetEulerZ(), 90, 1e-3);
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({3, -4, 1})), {3, -4, 1},
               "round trip");

    child.SetPosition({0, 0, 0});
    // The same steps undone in reverse: (-10,0,0) turned back by 90 degrees is (0,10,0), and
    // halved (0,5,0).
    ExpectNear(child.GetLocalPosition(), {0, 5, 0}, "world setter inverts the parent");
    child.SetLocalEulerZ(-30);
    // Angles are read back between 0 and 360, so -30 comes out as 330; in the world it is 90 - 30
    // = 60.
    EXPECT_NEAR(child.GetLocalEulerZ(), 330, 1e-3);
    EXPECT_NEAR(child.GetEulerZ(), 60, 1e-3);
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    b.SetLocalPosition({5, 5, 0});
    b.SetLocalEulerZ(180);
    b.SetLocalScale({0.5f, 0.5f, 1});
    Transform& item = Make("Item", &a);
    item.SetLocalPosition({1, 2, 0});
    item.SetLocalEulerZ(10);

    item.SetParent(&b, true);
    ExpectNear(item.GetPosition(), {1, 2, 0}, "world position kept");
    EXPECT_NEAR(item.GetEulerZ(), 10, 1e-3);
    ExpectNear(item.GetLossyScale(), {1, 1, 1}, "world scale kept");
    // Seen from b, (1,2) is (-4,-3) away; turned back by 180 degrees that is (4,3), and divided by
    // the scale 0.5 it is (8,6).
    ExpectNear(item.GetLocalPosition(), {8, 6, 0}, "local rewritten");

    item.SetParent(&a, false);
    ExpectNear(item.GetLocalPosition(), {8, 6, 0}, "local kept");
    ExpectNear(item.GetPosition(), {8, 6, 0}, "world moves with the new parent");
    EXPECT_THAT(ChildNames(a), ElementsAre("Item"));
    EXPECT_EQ(b.ChildCount(), 0u);

    item.SetParent(nullptr);
    EXPECT_FALSE(item.GetParent());
    EXPECT_EQ(engine.GetScene().Roots().back()->GetName(), "Item");
    // A parent below itself, or equal to itself, would close the hierarchy into a loop.
    EXPECT_THROW(a.SetParent(&Make("Under", &a)), std::invalid_argument);
    EXPECT_THROW(a.SetParent(&a), std::invalid_argument);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    Transform& off = Make("Off");
    off.GetSceneObject().SetActive(false);
    Transform& item = Make("Item");
    item.SetParent(&off);
    EXPECT_FALSE(item.GetSceneObject().IsActiveInHierarchy());
    EXPECT_TRUE(item.GetSceneObject().activeSelf());
}

TEST_F(TransformTest, FindFollowsChildPathsAndSiblingOrderIsKept) {
    Transform& root = Make("Root");
    Transform& a = Make("a", &root);
    Transform& b = Make("b", &a);
    Transform& c = Make("c", &b);
    Transform& other = Make("c", &root);
    b.GetSceneObject().SetActive(false);

    EXPECT_EQ(root.Find("a/b/c").Get(), &c);  // inactive objects are found too
    EXPECT_EQ(root.Find("c").Get(), &other) << "the first level is the direct children";
    EXPECT_FALSE(root.Find("b"));
    EXPECT_FALSE(root.Find("a/x/c"));
    EXPECT_EQ(root.Find("").Get(), &root);

    Transform& d = Make("d", &root);
    EXPECT_THAT(ChildNames(root), ElementsAre("a", "c", "d"));
    d.SetSiblingIndex(0);
    other.SetAsLastSibling();
    EXPECT_THAT(ChildNames(root), ElementsAre("d", "a", "c"));
    EXPECT_EQ(a.GetSiblingIndex(), 1u);
    // An index past the end puts the child last, whereas GetChild below throws for index 3 of
    // three children.
    d.SetSiblingIndex(99);
    EXPECT_THAT(ChildNames(root), ElementsAre("a", "c", "d"));
    EXPECT_THROW(root.GetChild(3), std::out_of_range);
}

TEST_F(TransformTest, TurnTowardAlignsUpByTheShortestArc) {
    struct Case {
        glm::vec3 direction;
        float eulerZ;
    };
    Transform& parent = Make("Parent");
    parent.SetLocalEulerZ(45);
    Transform& turner = Make("Turner", &parent);
    for (Case c : {Case{{1, 0, 0}, 270}, Case{{-1, 0, 0}, 90}, Case{{0, -3, 0}, 180},
                   Case{{0, 2, 0}, 0}, Case{{1, 1, 0}, 315}}) {
        // Directions are in world space, so the parent's 45 degrees must be taken out; each case
        // also starts from where the last one left the turner.
        turner.TurnToward(c.direction);
        ExpectNear(turner.Up(), glm::normalize(c.direction), "up along the direction");
        EXPECT_NEAR(turner.GetEulerZ(), c.eulerZ, 1e-3)
            << "direction " << c.direction.x << "," << c.direction.y;
        glm::vec3 axis = glm::axis(turner.GetRotation());
        // At a near zero angle the axis means nothing, so the fourth case skips the check. For
        // straight down, exactly opposite to up, several shortest arcs exist, and the one about z
        // is required.
        if (glm::angle(turner.GetRotation()) > 1e-4f) {
            EXPECT_NEAR(std::abs(axis.z), 1, 1e-4) << "a rotation about z only";
        }
    }
    glm::quat before = turner.GetRotation();
    // A zero vector has no direction, so the rotation is left exactly as it was.
    turner.TurnToward({0, 0, 0});
    EXPECT_EQ(turner.GetRotation(), before);
}

}  // namespace
}  // namespace zindle
