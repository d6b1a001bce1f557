/*
 * Checks how a Rigidbody2D drives its object: pushes, direct moves, body types, refused settings,
 * and the body's life as components are added, removed, disabled or cloned. Most tests build boxes
 * with the shared helpers, change a setting, run a number of fixed steps and compare the transform
 * or velocity with a value worked out by hand. A step lasts 0.02 s, so 50 steps make one second.
 * Tests that need exact figures first switch off gravity or drag, which would otherwise blur them.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/base/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "support/PhysicsScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zindle {
namespace {

using tovrin::test::ContactEvent;
using tovrin::test::ContactRecorder;
using tovrin::test::MakeBox;
using tovrin::test::MakeGround;
using tovrin::test::PositionY;
using tovrin::test::RunSteps;

// The base fixture supplies the engine, the world, the event list and NoGravity. googletest builds
// a fresh fixture for each test, so bodies and events do not carry over between them.
class Rigidbody2DTest : public tovrin::test::PhysicsTest {};

TEST_F(Rigidbody2DTest, ImpulsesChangeTheVelocityAtOnceAndForcesOverOneStep) {
    NoGravity();
    auto box = MakeBox("Box", {0, 0}, {10, 10});
    auto body = box->GetComponent<Rigidbody2D>();
    body->setMass(2);
    // An impulse divides by the mass with no time in it: 400 / 2 is 200 units/s, readable before
    // any step runs.
    body->AddForce({400, 0}, ForceMode2D::Impulse);
    EXPECT_FLOAT_EQ(body->velocity().x, 200.0f);
    RunSteps(engine, 10);
    // 200 units/s over 10 steps of 0.02 s is 40 units.
    EXPECT_NEAR(box->GetTransform().GetPosition().x, 40.0f, 1e-3) << "the transform follows";

    body->setVelocity({0, 0});
    body->AddForce({1000, 0});  // 1000 / 2 kg over 0.02 s
    EXPECT_EQ(body->velocity().x, 0.0f);
    RunSteps(engine, 1);
    EXPECT_NEAR(body->velocity().x, 10.0f, 1e-4);
    // Were the force kept, three more steps would add 10 units/s each and give 40.
    RunSteps(engine, 3);
    EXPECT_NEAR(body->velocity().x, 10.0f, 1e-4) << "a force lasts one step";
}

TEST_F(Rigidbody2DTest, MassAloneDecidesWhatAnImpulseDoes) {
    NoGravity();
    struct Case {
        float mass;
        float size;
        float expected;
    };
    // Expected is 100 divided by the mass. The second case repeats the first with a far larger
    // box, which would differ if the mass came from the area.
    const Case cases[] = {{1, 10, 100}, {1, 400, 100}, {4, 10, 25}, {0.001f, 10, 100000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mass " << c.mass << " size " << c.size);
        auto box = MakeBox("Box", {0, 0}, {c.size, c.size});
        auto body = box->GetComponent<Rigidbody2D>();
        body->setMass(c.mass);
        body->AddForce({100, 0}, ForceMode2D::Impulse);
        // The tolerance grows with the expected value, since a float cannot hold 100000 as finely
        // as 25.
        EXPECT_NEAR(body->velocity().x, c.expected, c.expected * 1e-5);
        DestroyImmediate(*box);
    }
}

TEST_F(Rigidbody2DTest, PushesWithoutABodyYet) {
    auto object = SceneObject::Create("Later");
    // An inactive object has no body in the simulation, so pushes can act on nothing but the
    // component's stored velocity.
    object->SetActive(false);
    auto body = object->AddComponent<Rigidbody2D>();
    LogCapture log;
    // The impulse can still be turned into velocity, 50 / 1 with the default mass. The plain force
    // on the next line needs a step to act over, so it is dropped with a warning.
    body->AddForce({50, 0}, ForceMode2D::Impulse);
    body->AddForce({50, 0});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "a force needs a body"));
    EXPECT_FLOAT_EQ(body->velocity().x, 50.0f);

    NoGravity();
    object->SetActive(true);
    RunSteps(engine, 10);
    // 50 units/s over 0.2 s is exactly 10 units, so the dropped force was not kept for later
    // either.
    EXPECT_NEAR(object->GetTransform().GetPosition().x, 10.0f, 1e-3) << "started with 50 units/s";

    body->setBodyType(RigidbodyType2D::Kinematic);
    body->AddForce({1000, 0}, ForceMode2D::Impulse);
    EXPECT_FLOAT_EQ(body->velocity().x, 50.0f) << "kinematic bodies ignore pushes";
}

TEST_F(Rigidbody2DTest, KinematicBodiesMoveByTheirVelocityAlone) {
    auto ground = MakeGround();
    // The lift starts overlapping the ground, so a contact that pushed it would show in its
    // position or velocity.
    auto lift = MakeBox("Lift", {0, 0}, {40, 40}, RigidbodyType2D::Kinematic);
    auto body = lift->GetComponent<Rigidbody2D>();
    EXPECT_TRUE(body->isKinematic());
    body->setVelocity({0, 100});
    RunSteps(engine, 50);
    EXPECT_NEAR(PositionY(lift), 100.0f, 1e-2) << "no gravity, no ground contact";
    EXPECT_FLOAT_EQ(body->velocity().y, 100.0f);
    body->setIsKinematic(false);
    EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
}

TEST_F(Rigidbody2DTest, MovePositionArrivesInOneStepAndKeepsTheVelocity) {
    auto kinematic = MakeBox("Kinematic", {0, 0}, {10, 10}, RigidbodyType2D::Kinematic);
    auto dynamic = MakeBox("Dynamic", {0, 300}, {10, 10});
    // The wall's left face is at 90, between the blocked box and its target at 150. The box is 5
    // units from centre to side, so its centre has to stop short of 90.
    auto wall = MakeBox("Wall", {100, 600}, {20, 200}, std::nullopt);
    auto blocked = MakeBox("Blocked", {0, 600}, {10, 10});
    // Without gravity the box stays level with the wall for the five steps before its move.
    blocked->GetComponent<Rigidbody2D>()->setGravityScale(0);
    RunSteps(engine, 5);
    // Taken just before the move. The velocity afterwards must match it, so neither the 40 unit
    // jump nor the gravity of that one step may show up in it.
    glm::vec2 fallVelocity = dynamic->GetComponent<Rigidbody2D>()->velocity();

    kinematic->GetComponent<Rigidbody2D>()->MovePosition({50, 20});
    dynamic->GetComponent<Rigidbody2D>()->MovePosition({-40, 300});
    blocked->GetComponent<Rigidbody2D>()->MovePosition({150, 600});
    RunSteps(engine, 1);

    EXPECT_NEAR(kinematic->GetTransform().GetPosition().x, 50.0f, 1e-3);
    EXPECT_NEAR(PositionY(kinematic), 20.0f, 1e-3);
    // Moving 50 units in a step takes a speed of 2500 units/s; none of that may remain once the
    // step is over.
    EXPECT_EQ(kinematic->GetComponent<Rigidbody2D>()->velocity(), glm::vec2(0.0f));
    EXPECT_NEAR(dynamic->GetTransform().GetPosition().x, -40.0f, 1e-3);
    EXPECT_NEAR(PositionY(dynamic), 300.0f, 1e-2);
    EXPECT_NEAR(dynamic->GetComponent<Rigidbody2D>()->velocity().y, fallVelocity.y, 1e-3);
    EXPECT_LT(blocked->GetTransform().GetPosition().x, 90.0f) << "the move sweeps into the wall";

    auto still = MakeBox("Still", {0, 0}, {10, 10}, RigidbodyType2D::Static);
    still->GetComponent<Rigidbody2D>()->MovePosition({70, 80});
    // No step runs between the move and this check, so a static body has to be placed by the call
    // itself.
    EXPECT_EQ(still->GetTransform().GetPosition(), glm::vec3(70, 80, 0)) << "static: at once";
}

TEST_F(Rigidbody2DTest, MoveRotationTurnsInOneStepTheShortWayAndKeepsTheSpin) {
    struct Case {
        RigidbodyType2D type;
        float spin;  // degrees/s before the move
        float from, to;
    };
    // The cases cover a kinematic body, a dynamic body that already spins the opposite way, and a
    // turn across the 0/360 seam.
    for (Case c :
         {Case{RigidbodyType2D::Kinematic, 0, 0, 45}, Case{RigidbodyType2D::Dynamic, 30, 0, -60},
          Case{RigidbodyType2D::Dynamic, 0, 350, 10}}) {
        auto box = MakeBox("Box", {0, 0}, {10, 10}, c.type);
        auto body = box->GetComponent<Rigidbody2D>();
        // Gravity and angular drag are off so that the spin read after the move can be compared
        // exactly with the one set before it.
        body->setGravityScale(0);
        body->setAngularDrag(0);
        box->GetTransform().SetEulerZ(c.from);
        RunSteps(engine, 1);
        body->setAngularVelocity(c.spin);
        body->MoveRotation(c.to);
        RunSteps(engine, 1);
        // remainder folds the difference into -180 to 180, so 370 and 10 degrees count as the same
        // heading.
        float turned = std::remainder(body->rotation() - c.to, 360.0f);
        EXPECT_NEAR(turned, 0.0f, 1e-2) << c.from << " to " << c.to;
        EXPECT_NEAR(body->angularVelocity(), c.spin, 1e-3) << "the spin is kept";
        RunSteps(engine, 1);
        // After the move the spin alone acts: 30 degrees/s for one step is 0.6 degrees, and 0 in
        // the other cases.
        EXPECT_NEAR(std::remainder(body->rotation() - c.to, 360.0f), c.spin * 0.02f, 1e-2)
            << "one move, not one per step";
        DestroyImmediate(*box);
    }
}

TEST_F(Rigidbody2DTest, RotationFollowsTheAngularVelocityUnlessFrozen) {
    NoGravity();
    for (bool frozen : {false, true}) {
        SCOPED_TRACE(frozen ? "frozen" : "free");
        auto box = MakeBox("Spinner", {0, 0}, {10, 10});
        auto body = box->GetComponent<Rigidbody2D>();
        body->setAngularDrag(0);
        body->setFreezeRotation(frozen);
        body->setAngularVelocity(90);
        RunSteps(engine, 50);
        // The run lasts exactly one second, so the same number serves for the angle in degrees and
        // for the speed in degrees per second.
        float expected = frozen ? 0.0f : 90.0f;
        EXPECT_NEAR(body->rotation(), expected, 1e-2);
        EXPECT_NEAR(box->GetTransform().GetEulerZ(), expected, 1e-2);
        EXPECT_NEAR(body->angularVelocity(), expected, 1e-3);
        DestroyImmediate(*box);
    }
}

TEST_F(Rigidbody2DTest, BadSettingsAreRefusedWithAWarning) {
    auto body = MakeBox("Box", {0, 0}, {10, 10})->GetComponent<Rigidbody2D>();
    LogCapture log;
    body->setMass(0);
    body->setMass(-3);
    body->setMass(NAN);
    body->setDrag(-1);
    body->setVelocity({INFINITY, 0});
    // One warning for each of the five setters above. The checks that follow show that a refused
    // value leaves the old one in place.
    EXPECT_EQ(log.Count("Rigidbody2D on \"Box\": refused"), 5);
    EXPECT_EQ(body->mass(), 1.0f);
    EXPECT_EQ(body->drag(), 0.0f);
    EXPECT_EQ(body->velocity(), glm::vec2(0.0f));
}

TEST_F(Rigidbody2DTest, PlacementsOffThePlaneNeverReachTheSimulation) {
    NoGravity();
    const float inf = INFINITY, nan = NAN;
    struct Case {
        const char* what;
        glm::vec3 position;
        glm::vec3 scale;
        float turn;  // degrees about z
    };
    // The huge position is finite, unlike the other three cases, so it is expected to pass without
    // the warning.
    const Case cases[] = {{"an infinite position", {inf, nan, 0}, {1, 1, 1}, 0},
                          {"a huge position", {-1e38f, 1e38f, 0}, {1, 1, 1}, 0},
                          {"an infinite scale", {5, 5, 0}, {inf, 1, 1}, 0},
                          {"a turn that is not a number", {5, 5, 0}, {1, 1, 1}, nan}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Placed so before the body exists: it starts at the origin instead.
        auto early = SceneObject::Create("Early");
        early->GetTransform().SetPosition(c.position);
        early->GetTransform().SetLocalScale(c.scale);
        early->GetTransform().SetEulerZ(c.turn);
        // A new capture for each case restarts the count. It is opened before the early body is
        // made, so that body's warning is counted too.
        LogCapture log;
        early->AddComponent<Rigidbody2D>();
        early->AddComponent<BoxCollider2D>()->setSize({10, 10});
        // Placed so after: the body stays where it was.
        auto late = MakeBox("Late", {100, 0}, {10, 10});
        late->GetComponent<Rigidbody2D>()->setVelocity({50, 0});
        RunSteps(engine, 2);
        late->GetTransform().SetPosition(c.position);
        late->GetTransform().SetLocalScale(c.scale);
        late->GetTransform().SetEulerZ(c.turn);
        RunSteps(engine, 5);
        // For the huge position this is false to the warning branch: that case asks just that the
        // steps run through. The y scale is 1 in every case and needs no test.
        const bool finite = std::isfinite(c.position.x) && std::isfinite(c.position.y) &&
                            std::isfinite(c.scale.x) && std::isfinite(c.turn);
        if (!finite) {
            // Five steps run with the bad placement, yet each of the two bodies may warn once, not
            // once a step.
            EXPECT_EQ(log.Count("is placed at a position, turn or scale that is not a finite "
                                "number; its body stays where it was"),
                      2)
                << "once for each body";
            // The body moved on from where it was and took its transform back onto the plane.
            EXPECT_NEAR(late->GetTransform().GetPosition().x, 100 + 50 * 0.02f * 7, 0.5f);
        }
        DestroyImmediate(*early);
        DestroyImmediate(*late);
    }
}

TEST_F(Rigidbody2DTest, SimulatedFalseTakesTheBodyOutOfTheWorld) {
    auto ground = MakeGround();
    ground->AddComponent<ContactRecorder>(&events);
    auto box = MakeBox("Box", {0, 100}, {20, 20});
    auto body = box->GetComponent<Rigidbody2D>();
    body->setSimulated(false);
    RunSteps(engine, 30);
    // Compared exactly: a body outside the simulation must not write to its transform at all, not
    // even a rounding error.
    EXPECT_EQ(PositionY(box), 100.0f);
    body->setSimulated(true);
    RunSteps(engine, 30);
    EXPECT_NEAR(PositionY(box), 20.0f, 1.5f);
    // The 30 steps without simulation must leave no contact behind; the one event comes from the
    // landing afterwards.
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(Rigidbody2DTest, WithoutItsRigidbodyACollidersBodyIsStaticAndWithOneItFalls) {
    auto ground = MakeGround();
    auto shelf = MakeBox("Shelf", {0, 100}, {100, 20});
    // Removes the Rigidbody2D but leaves the collider, which then needs a body of its own. The
    // count stays at two: the ground and the shelf.
    DestroyImmediate(*shelf->GetComponent<Rigidbody2D>());
    EXPECT_EQ(world.BodyCount(), 2u);
    auto box = MakeBox("Box", {0, 200}, {20, 20});
    RunSteps(engine, 50);
    EXPECT_EQ(PositionY(shelf), 100.0f) << "a static body of its own";
    // The shelf's top is at 110 and the box is 10 units from centre to side, which gives 120.
    EXPECT_NEAR(PositionY(box), 120.0f, 1.5f) << "rests on the shelf";

    shelf->AddComponent<Rigidbody2D>();
    RunSteps(engine, 50);
    EXPECT_NEAR(PositionY(shelf), 20.0f, 1.5f) << "the shelf now falls to the ground";
    // The box rides down on the shelf: 20 for the shelf's centre plus 10 for half of each. The
    // tolerance is wider because two resting contacts add up.
    EXPECT_NEAR(PositionY(box), 40.0f, 3.0f);
    EXPECT_EQ(box->GetComponent<BoxCollider2D>()->attachedRigidbody(),
              box->GetComponent<Rigidbody2D>());
    EXPECT_FALSE(ground->GetComponent<BoxCollider2D>()->attachedRigidbody());
}

TEST_F(Rigidbody2DTest, CloneCopiesSettingsAndGivesTheCopyABodyOfItsOwn) {
    auto templ = SceneObject::CreateDetached("Shot");
    auto templBody = templ->AddComponent<Rigidbody2D>();
    templBody->setMass(3);
    templBody->setGravityScale(0);
    templBody->setDrag(0.25f);
    templBody->setFreezeRotation(true);
    templBody->setVelocity({50, 0});
    auto templCollider = templ->AddComponent<BoxCollider2D>();
    templCollider->setSize({30, 40});
    templCollider->setOffset({1, 2});
    // A trigger does not push other bodies, so the two copies that overlap at the end of this test
    // cannot shove each other apart.
    templCollider->setIsTrigger(true);
    templCollider->setBounciness(0.5f);
    templCollider->setFriction(0.1f);
    EXPECT_EQ(world.BodyCount(), 0u) << "templates have no body";

    auto copy = Clone(*templ);
    // Cloning a detached template gives a live object, so the copy gets the first body in the
    // world.
    ASSERT_EQ(world.BodyCount(), 1u);
    auto body = copy->GetComponent<Rigidbody2D>();
    auto collider = copy->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(body && collider);
    EXPECT_EQ(body->mass(), 3.0f);
    EXPECT_EQ(body->gravityScale(), 0.0f);
    EXPECT_EQ(body->drag(), 0.25f);
    EXPECT_TRUE(body->freezeRotation());
    EXPECT_EQ(collider->size(), glm::vec2(30, 40));
    EXPECT_EQ(collider->offset(), glm::vec2(1, 2));
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_EQ(collider->bounciness(), 0.5f);
    EXPECT_EQ(collider->friction(), 0.1f);
    // The link must lead to the copy's own Rigidbody2D, not back to the template's.
    EXPECT_EQ(collider->attachedRigidbody(), body);

    // The copied drag of 0.25 would slow the copy; without it 50 units/s over 0.2 s is exactly 10
    // units.
    body->setDrag(0);
    RunSteps(engine, 10);
    EXPECT_NEAR(copy->GetTransform().GetPosition().x, 10.0f, 1e-3);
    EXPECT_EQ(templ->GetTransform().GetPosition().x, 0.0f);

    // A live original: the copy starts where and as fast as the original is.
    auto second = Clone(*copy);
    EXPECT_EQ(world.BodyCount(), 2u);
    EXPECT_FLOAT_EQ(second->GetComponent<Rigidbody2D>()->velocity().x, 50.0f);
    RunSteps(engine, 10);
    // The second copy starts at 10, where the first one was, and both cover 10 more units.
    EXPECT_NEAR(second->GetTransform().GetPosition().x, 20.0f, 1e-3);
    EXPECT_NEAR(copy->GetTransform().GetPosition().x, 20.0f, 1e-3);
}

}  // namespace
}  // namespace zindle
