#include "platform/physics/BoxCollider2D.h"

#include "platform/base/Log.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "support/PhysicsScene.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zindle {
namespace {

using tovrin::test::ContactEvent;
using tovrin::test::ContactRecorder;
using tovrin::test::MakeBox;
using tovrin::test::MakeGround;
using tovrin::test::PositionY;
using tovrin::test::RunSteps;

class BoxCollider2DTest : public tovrin::test::PhysicsTest {};

TEST_F(BoxCollider2DTest, BouncinessDecidesTheRebound) {
    // Dropped from 190 units above its resting height, the box meets the ground at about
    // 610 units/s; the rebound height goes with the square of the bounciness.
    struct Case {
        float bounciness;
        float lowest, highest;  // the highest point after the first impact
    };
    const Case cases[] = {{0.0f, 18.0f, 22.0f}, {0.5f, 55.0f, 80.0f}, {1.0f, 180.0f, 215.0f}};
    auto ground = MakeGround();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bounciness " << c.bounciness);
        events.clear();
        auto box = MakeBox("Box", {0, 210}, {20, 20});
        box->GetComponent<BoxCollider2D>()->setBounciness(c.bounciness);
        box->AddComponent<ContactRecorder>(&events);
        // 100 steps (2 s) cover the drop (0.62 s) and the way up and down of a full bounce.
        float peak = -1e9f;
        for (int i = 0; i < 100; ++i) {
            RunSteps(engine, 1);
            if (!events.empty()) peak = std::max(peak, PositionY(box));
        }
        ASSERT_FALSE(events.empty()) << "it never landed";
        EXPECT_GE(peak, c.lowest);
        EXPECT_LE(peak, c.highest);
        DestroyImmediate(*box);
    }
}

TEST_F(BoxCollider2DTest, ResizingALiveColliderTakesEffectAtOnceAndKeepsItsContact) {
    auto ledge = MakeBox("Ledge", {0, 0}, {10, 20}, std::nullopt);
    auto collider = ledge->GetComponent<BoxCollider2D>();
    ledge->AddComponent<ContactRecorder>(&events);
    auto box = MakeBox("Box", {100, 100}, {20, 20});
    RunSteps(engine, 5);
    collider->setSize({400, 20});  // now it lies under the box
    RunSteps(engine, 40);
    EXPECT_NEAR(PositionY(box), 20.0f, 1.5f);
    ASSERT_EQ(events.size(), 1u);

    collider->setSize({500, 20});
    RunSteps(engine, 20);
    EXPECT_EQ(events.size(), 1u) << "a resize does not begin the contact again";
    EXPECT_NEAR(PositionY(box), 20.0f, 1.5f);

    collider->setOffset({-300, 0});  // moves out from under the box
    RunSteps(engine, 30);
    EXPECT_LT(PositionY(box), -50.0f);
}

TEST_F(BoxCollider2DTest, SizeAndOffsetAreLocalUnitsUnderTheWorldPlacement) {
    // A child box of local size 10 × 20 at local offset (5, 0), under a parent placed by each
    // case after the collider exists; the rays measure where the box ended up.
    struct Case {
        const char* name;
        glm::vec3 parentScale;
        float parentTurn;
        glm::vec2 centre, half;
    };
    const Case cases[] = {
        {"plain", {1, 1, 1}, 0, {5, 0}, {5, 10}},
        {"scaled", {2, 3, 1}, 0, {10, 0}, {10, 30}},
        {"mirrored", {-1, 1, 1}, 0, {-5, 0}, {5, 10}},
        {"turned", {1, 1, 1}, 90, {0, 5}, {10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = SceneObject::Create("Parent");
        auto child = SceneObject::Create("Child", parent.Get());
        auto collider = child->AddComponent<BoxCollider2D>();
        collider->setSize({10, 20});
        collider->setOffset({5, 0});
        parent->GetTransform().SetLocalScale(c.parentScale);
        parent->GetTransform().SetEulerZ(c.parentTurn);

        auto fromLeft = Physics2D::Raycast({-1000, c.centre.y}, {1, 0});
        auto fromAbove = Physics2D::Raycast({c.centre.x, 1000}, {0, -1});
        ASSERT_TRUE(fromLeft && fromAbove);
        EXPECT_NEAR(fromLeft->point.x, c.centre.x - c.half.x, 0.6f);
        EXPECT_NEAR(fromAbove->point.y, c.centre.y + c.half.y, 0.6f);
        EXPECT_NEAR(collider->WorldCenter().x, c.centre.x, 1e-4);
        EXPECT_NEAR(collider->WorldCenter().y, c.centre.y, 1e-4);
        DestroyImmediate(*parent);
    }
}

TEST_F(BoxCollider2DTest, FieldsClampOrRefuseWhatBox2DCannotTake) {
    auto collider = MakeBox("Box", {0, 0}, {10, 10})->GetComponent<BoxCollider2D>();
    LogCapture log;
    collider->setSize({NAN, 3});
    collider->setOffset({0, INFINITY});
    collider->setOffset({1e6f, 0});
    collider->setSize({1e38f, 1});
    collider->setSize({0.5f, 0.5f});  // the offset stays in reach of a box this size
    collider->setOffset({1001, 0});
    EXPECT_EQ(log.Count("BoxCollider2D on \"Box\": refused"), 5);
    EXPECT_EQ(collider->size(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(collider->offset(), glm::vec2(0, 0));
    collider->setOffset({100, 0});
    EXPECT_EQ(collider->offset(), glm::vec2(100, 0));
    collider->setOffset({0, 0});
    collider->setBounciness(3);
    collider->setFriction(-1);
    EXPECT_EQ(collider->bounciness(), 1.0f);
    EXPECT_EQ(collider->friction(), 0.0f);

    // A box with no extent still takes part, as a sliver.
    collider->setSize({0, 0});
    RunSteps(engine, 1);
    EXPECT_TRUE(Physics2D::OverlapPoint(collider->WorldCenter()));
}

}  // namespace
}  // namespace zindle
