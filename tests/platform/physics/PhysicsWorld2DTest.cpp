/*
 * Steps the physics world through the engine and compares motion, contact events, triggers and
 * queries with values worked out by hand. The fixture supplies the engine, its world and one
 * shared list of events, to which the recorders added by Record append. Loops over cases that
 * create boxes destroy them again, and clear the list where they count events, so that no case
 * sees the one before. The tests rely on one order: a step takes over what code did to the
 * transforms, moves the bodies, writes the result back and only then delivers contacts.
 */
#include "platform/physics/PhysicsWorld2D.h"

#include "platform/base/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "support/PhysicsScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace zindle {
namespace {

using tovrin::test::ContactEvent;
using tovrin::test::ContactRecorder;
using tovrin::test::MakeBox;
using tovrin::test::MakeGround;
using tovrin::test::PositionY;
using tovrin::test::RunSteps;

class PhysicsWorld2DTest : public tovrin::test::PhysicsTest {};

TEST_F(PhysicsWorld2DTest, InstallsOnceWithItsScaleAndDefaultGravity) {
    EXPECT_EQ(world.UnitsPerMetre(), 100.0f);
    EXPECT_FLOAT_EQ(world.Gravity().y, -981.0f);  // 9.81 m/s² at 100 units per metre
    EXPECT_EQ(world.Gravity().x, 0.0f);
    // Installing again with the default scale returns the existing world. A different valid scale
    // is a logic_error, while zero and NaN are invalid arguments even though a world is already
    // there.
    EXPECT_EQ(&PhysicsWorld2D::Install(engine), &world);
    EXPECT_EQ(&PhysicsWorld2D::Of(engine), &world);
    EXPECT_THROW(PhysicsWorld2D::Install(engine, 50.0f), std::logic_error);
    EXPECT_THROW(PhysicsWorld2D::Install(engine, 0.0f), std::invalid_argument);
    EXPECT_THROW(PhysicsWorld2D::Install(engine, NAN), std::invalid_argument);
    EXPECT_FALSE(world.AllowSleeping());
}

TEST(PhysicsWorld2DInstallTest, ComponentsInstallTheWorldAndAnotherScaleKeepsGravityInMetres) {
    {
        // No Install call here: adding the box's components has to create the world. The block
        // ends this engine before the next one is built.
        Engine engine;
        EXPECT_FALSE(engine.HasService<PhysicsWorld2D>());
        MakeBox("Box", {0, 0}, {10, 10});
        ASSERT_TRUE(engine.HasService<PhysicsWorld2D>());
        EXPECT_EQ(engine.Service<PhysicsWorld2D>().BodyCount(), 1u);
    }
    Engine engine;
    auto& world = PhysicsWorld2D::Install(engine, 50.0f);
    // 9.81 m/s² at 50 units per metre make 490.5. SetGravity takes units, not metres, so the
    // values set below read back unchanged.
    EXPECT_FLOAT_EQ(world.Gravity().y, -490.5f);
    world.SetGravity({30.0f, -100.0f});
    EXPECT_FLOAT_EQ(world.Gravity().x, 30.0f);
    EXPECT_FLOAT_EQ(world.Gravity().y, -100.0f);
}

TEST_F(PhysicsWorld2DTest, FreeFallFollowsTheIntegratorsFormula) {
    // The integrator adds g·dt to the velocity, then moves by the new velocity: after n steps
    // v = n·g·dt and y = g·dt²·n(n+1)/2, close to g·t²/2 for small steps.
    struct Case {
        float gravityY;
        float gravityScale;
    };
    const Case cases[] = {{-981.0f, 1.0f}, {-981.0f, 0.5f}, {-400.0f, 1.0f}, {-981.0f, 0.0f}};
    // 50 steps of 0.02 s make one second. With g = -981 the box ends at v = -981 and y = 1000 -
    // 981 · 0.0004 · 1275, about 499.7.
    const int n = 50;
    const double dt = Time::kFixedDeltaTime;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "gravity " << c.gravityY << " scale " << c.gravityScale);
        world.SetGravity({0.0f, c.gravityY});
        auto box = MakeBox("Faller", {0, 1000}, {10, 10});
        auto body = box->GetComponent<Rigidbody2D>();
        body->setGravityScale(c.gravityScale);
        RunSteps(engine, n);
        double g = c.gravityY * c.gravityScale;
        EXPECT_NEAR(PositionY(box), 1000.0 + g * dt * dt * n * (n + 1) / 2, 0.05);
        EXPECT_NEAR(body->velocity().y, g * dt * n, 0.01);
        EXPECT_NEAR(body->position().y, PositionY(box), 0.01) << "the transform follows";
        // The smooth formula gives 509.5 for g = -981, about 9.8 units off the stepped result. The
        // tolerance grows with g and allows about 19.7 there.
        EXPECT_NEAR(PositionY(box), 1000.0 + 0.5 * g * n * dt * n * dt, std::abs(g) * 0.02 + 0.05);
        // Removed at once, so that the next box does not start inside this one and the body count
        // after the loop comes to zero.
        engine.GetScene().DestroyImmediate(*box);
    }
    EXPECT_EQ(world.BodyCount(), 0u);
}

TEST_F(PhysicsWorld2DTest, ContactBeginsOnceForBothObjectsAfterTheStep) {
    auto ground = MakeGround();
    auto box = MakeBox("Box", {0, 60}, {20, 20});
    Record(ground);
    auto boxRecorder = Record(box);
    // The two start out different, so the comparison at the end fails if the handler never ran.
    float transformAtDelivery = 0, bodyAtDelivery = 1;
    boxRecorder->onContact = [&](const ContactInfo&) {
        transformAtDelivery = PositionY(box);
        bodyAtDelivery = box->GetComponent<Rigidbody2D>()->position().y;
    };
    RunSteps(engine, 100);  // lands, then rests

    // One event for each side over 100 steps: the steps in which the box merely rests on the
    // ground add none.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(CountFor("Ground"), 1);
    EXPECT_EQ(CountFor("Box"), 1);
    EXPECT_EQ(events[0].step, events[1].step) << "both sides in the same dispatch";
    for (const ContactEvent& event : events) {
        SCOPED_TRACE(event.receiver);
        bool isBox = event.receiver == "Box";
        EXPECT_EQ(event.other, isBox ? "Ground" : "Box");
        EXPECT_FALSE(event.trigger);
        // collider belongs to the receiver and otherCollider to the object it met, so the two
        // sides get them swapped.
        EXPECT_EQ(event.info.collider, (isBox ? box : ground)->GetComponent<BoxCollider2D>());
        EXPECT_EQ(event.info.otherCollider, (isBox ? ground : box)->GetComponent<BoxCollider2D>());
        // The normal points from the receiver to the other object.
        EXPECT_NEAR(event.info.normal.y, isBox ? -1.0f : 1.0f, 1e-4);
        // The ground's top edge lies at 10, which is also why a box 20 units high comes to rest
        // with its centre near 20.
        EXPECT_NEAR(event.info.point.y, 10.0f, 2.0f);
        // The box falls: seen from the box the ground comes up, seen from the ground the box
        // comes down.
        EXPECT_GT(event.info.relativeVelocity.y * (isBox ? 1.0f : -1.0f), 100.0f);
    }
    EXPECT_EQ(transformAtDelivery, bodyAtDelivery) << "delivered after the write-back";
    EXPECT_NEAR(PositionY(box), 20.0f, 1.5f) << "rests on the ground";
}

TEST_F(PhysicsWorld2DTest, TriggersReportOverlapsAndDoNotPush) {
    auto zone = MakeBox("Zone", {0, 0}, {200, 20}, std::nullopt);
    zone->GetComponent<BoxCollider2D>()->setIsTrigger(true);
    auto box = MakeBox("Box", {0, 60}, {20, 20});
    Record(zone);
    Record(box);
    RunSteps(engine, 50);

    ASSERT_EQ(events.size(), 2u);
    for (const ContactEvent& event : events) {
        EXPECT_TRUE(event.trigger) << event.receiver;
        EXPECT_EQ(event.other, event.receiver == "Box" ? "Zone" : "Box");
    }
    // 50 steps of free fall cover about 500 units, from 60 to about -440. A zone that held the box
    // would keep it near 20.
    EXPECT_LT(PositionY(box), -300.0f) << "fell through the trigger";
}

TEST_F(PhysicsWorld2DTest, TriggersOverlapByTheirBoxesWithoutTheSolidSkin) {
    // Solid boxes carry the simulation's skin (about 1 unit at the default scale); a trigger
    // that did would report objects a unit or two short of its edge, which ruins small ones (a
    // world-space scene where one unit is a hundred screen pixels).
    NoGravity();
    struct Case {
        glm::vec2 size;
        float gap;  // between the two boxes' facing edges; negative: they overlap
        bool otherIsTrigger;
        bool overlaps;
    };
    const Case cases[] = {
        {{1, 1}, 0.4f, true, false},   {{1, 1}, 1.5f, true, false},   {{1, 1}, -0.2f, true, true},
        {{20, 20}, 0.5f, true, false}, {{20, 20}, -0.5f, true, true}, {{1, 1}, -0.2f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.size.x << " gap " << c.gap << " other "
                                          << (c.otherIsTrigger ? "trigger" : "solid"));
        events.clear();
        auto mover = MakeBox("Mover", {0, 0}, c.size);
        mover->GetComponent<BoxCollider2D>()->setIsTrigger(true);
        // The centres lie one size plus the gap apart: size 20 and gap -0.5 give 19.5, so the
        // boxes overlap by half a unit.
        auto other = MakeBox("Other", {c.size.x + c.gap, 0}, c.size, std::nullopt);
        other->GetComponent<BoxCollider2D>()->setIsTrigger(c.otherIsTrigger);
        Record(mover);
        RunSteps(engine, 3);
        // Zero is expected even at a gap of 0.4, which the skin of solid boxes would bridge.
        EXPECT_EQ(CountFor("Mover"), c.overlaps ? 1 : 0);
        engine.GetScene().DestroyImmediate(*mover);
        engine.GetScene().DestroyImmediate(*other);
    }
}

TEST_F(PhysicsWorld2DTest, DestroyInAHandlerLeavesTheOtherSideItsEventAndEndsWithTheStep) {
    auto ground = MakeGround();
    auto box = MakeBox("Box", {0, 40}, {20, 20});
    Record(ground);
    // As a projectile does: off at once, gone at the end of the step.
    Record(box)->onContact = [&](const ContactInfo&) {
        // Neither call may cost the ground its event: the contact is already being dispatched, and
        // the box object lasts until the step has ended.
        box->SetActive(false);
        Destroy(*box);
    };

    // Probes the box in every step; a frame of one second holds sixteen, the most a frame runs.
    struct Probe : Behaviour {
        Handle<SceneObject> target;
        std::vector<std::pair<std::uint64_t, bool>> seen;  // step, target alive
        void FixedUpdate() override {
            // The handle turns false once its object is gone, so the pairs show the step from
            // which the box is missing.
            seen.emplace_back(Engine::Current().GetTime().fixedStepCount(),
                              static_cast<bool>(target));
        }
    };
    auto probe = SceneObject::Create("Probe")->AddComponent<Probe>();
    probe->target = box;
    // One long frame instead of separate steps: the box has to vanish between two steps of the
    // same frame, not just at the end of the frame.
    engine.Frame(1.0);

    ASSERT_EQ(events.size(), 2u) << "the ground still handles the contact of a doomed box";
    for (const ContactEvent& event : events)
        EXPECT_EQ(event.other, event.receiver == "Box" ? "Ground" : "Box");
    std::uint64_t landed = events[0].step;
    // If the box landed in the last step, no later step could show that it is gone, and the loop
    // below would prove less than it seems to.
    ASSERT_LT(landed, engine.GetTime().fixedStepCount()) << "the box must land mid-frame";
    // The box still counts as alive in the step of its landing, since its removal waits for the
    // end of that step; from the next step on the handle must be false.
    for (auto [step, alive] : probe->seen) EXPECT_EQ(alive, step <= landed) << "step " << step;
    EXPECT_EQ(world.BodyCount(), 1u) << "the box's body went with it";
}

TEST_F(PhysicsWorld2DTest, ObjectsDestroyedDuringDispatchGetNoFurtherEvents) {
    auto ground = MakeGround();
    auto box = MakeBox("Box", {0, 60}, {20, 20});
    // Whichever side hears first destroys the other at once; its second recorder and the
    // other side must hear nothing.
    Record(ground)->onContact = [&](const ContactInfo& info) { DestroyImmediate(*info.other); };
    // A second recorder on the same object shows whether dispatch goes on for a pair after its
    // other half is gone.
    Record(ground);
    Record(box)->onContact = [&](const ContactInfo& info) { DestroyImmediate(*info.other); };
    Record(box);
    RunSteps(engine, 40);

    // Of the four recorders only the first one to hear leaves an event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(world.BodyCount(), 1u);
    // Which side hears first is left open; exactly one of the two must survive.
    bool groundLeft = static_cast<bool>(ground);
    EXPECT_NE(groundLeft, static_cast<bool>(box));
    if (box) {
        EXPECT_LT(PositionY(box), 0.0f) << "without the ground the box falls on";
    }
}

TEST_F(PhysicsWorld2DTest, ContactsNeedADynamicBody) {
    // Each case slides a mover at 200 units/s into a still target, without gravity.
    struct Case {
        // Has to be set in each case: the trace reads *c.mover unchecked, and the mover needs a
        // Rigidbody2D to take its velocity.
        std::optional<RigidbodyType2D> mover;
        // Left empty, this is a case of its own beside Static, shown as -1 in the trace.
        std::optional<RigidbodyType2D> target;
        bool touches;
    };
    const Case cases[] = {
        {RigidbodyType2D::Dynamic, std::nullopt, true},
        {RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic, true},
        {RigidbodyType2D::Dynamic, RigidbodyType2D::Static, true},
        {RigidbodyType2D::Kinematic, std::nullopt, false},
        {RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, false},
    };
    world.SetGravity({0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mover " << static_cast<int>(*c.mover) << " target "
                                          << (c.target ? static_cast<int>(*c.target) : -1));
        events.clear();
        auto mover = MakeBox("Mover", {0, 0}, {20, 20}, c.mover);
        auto target = MakeBox("Target", {100, 0}, {20, 20}, c.target);
        Record(mover);
        mover->GetComponent<Rigidbody2D>()->setVelocity({200, 0});
        // 40 steps at 200 units/s cover 160 units, twice the 80 between the facing edges, so a
        // missing event cannot come from stopping short.
        RunSteps(engine, 40);
        EXPECT_EQ(events.size(), c.touches ? 1u : 0u);
        DestroyImmediate(*mover);
        DestroyImmediate(*target);
    }
}

TEST_F(PhysicsWorld2DTest, DeactivatedObjectsLeaveTheSimulation) {
    auto ground = MakeGround();
    auto box = MakeBox("Box", {0, 300}, {20, 20});
    RunSteps(engine, 10);
    float velocity = box->GetComponent<Rigidbody2D>()->velocity().y;
    box->SetActive(false);
    // Compared exactly afterwards: an inactive body must not be written back at all, not even with
    // a rounding difference.
    float frozenAt = PositionY(box);
    RunSteps(engine, 10);
    EXPECT_EQ(PositionY(box), frozenAt) << "an inactive body does not move";

    // The ground goes before the box returns, so that nothing can catch the box.
    ground->SetActive(false);
    box->SetActive(true);
    EXPECT_FLOAT_EQ(box->GetComponent<Rigidbody2D>()->velocity().y, velocity)
        << "the velocity is kept";
    // With the velocity kept, the 10 steps before and these 40 add up to one fall of about 500
    // units, from 300 to about -200.
    RunSteps(engine, 40);
    EXPECT_LT(PositionY(box), -100.0f) << "an inactive ground stops nothing";
}

TEST_F(PhysicsWorld2DTest, BodiesTakeThePlacementCodeGaveTheirTransforms) {
    auto box = MakeBox("Box", {0, 0}, {20, 20});
    RunSteps(engine, 10);
    float velocity = box->GetComponent<Rigidbody2D>()->velocity().y;
    // Placed through the transform, not the body. The next step has to carry x and y over to the
    // body without resetting its velocity.
    box->GetTransform().SetPosition({500, 500, 7});
    RunSteps(engine, 1);
    auto body = box->GetComponent<Rigidbody2D>();
    EXPECT_NEAR(body->position().x, 500.0f, 1e-3);
    EXPECT_NEAR(body->velocity().y, velocity - 981.0f * 0.02f, 0.01) << "the fall goes on";
    // One step from the new place: the speed goes from -196.2 to about -215.8, so the box drops
    // about 4.3 units from 500.
    EXPECT_NEAR(PositionY(box), 500.0f + body->velocity().y * 0.02f, 0.01);
    EXPECT_EQ(box->GetTransform().GetPosition().z, 7.0f) << "z is left alone";

    // A static collider follows its parent: the ray meets it where the parent took it.
    auto parent = SceneObject::Create("Parent");
    auto wall = MakeBox("Wall", {0, 0}, {20, 20}, std::nullopt);
    wall->GetTransform().SetParent(&parent->GetTransform(), false);
    parent->GetTransform().SetPosition({-300, -300, 0});
    // No step runs between the parent's move and this ray, so the query itself has to see the new
    // placement. The wall's left edge is then at -300 - 10 = -310.
    auto hit = Physics2D::Raycast({-500, -300}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, wall);
    EXPECT_NEAR(hit->point.x, -310.0f, 0.5f);
}

TEST_F(PhysicsWorld2DTest, CodeChangesAfterTheBodyMovedTheTransformStillReachTheBody) {
    // After steps in which the body alone moved the transform, code turns, grows and moves it.
    auto box = MakeBox("Box", {0, 0}, {20, 20});
    auto body = box->GetComponent<Rigidbody2D>();
    body->setGravityScale(0);
    // With drag left on, the spin would slow down and the angle expected below would no longer be
    // exact.
    body->setAngularDrag(0);
    body->setVelocity({100, 0});
    body->setAngularVelocity(90);
    RunSteps(engine, 10);
    // 10 steps at 100 units/s: the simulation has written to the transform by now, and the next
    // change by code must still be told apart from that.
    ASSERT_NEAR(box->GetTransform().GetPosition().x, 20.0f, 1e-2);
    Transform& transform = box->GetTransform();
    transform.SetEulerZ(30);
    transform.SetLocalScale({3, 3, 1});
    RunSteps(engine, 1);
    // By now the body had turned about 18 degrees. The 30 set by code replaces that, and one step
    // adds 1.8.
    EXPECT_NEAR(body->rotation(), 30.0f + 90.0f * 0.02f, 1e-2) << "the code's turn is taken";
    // Turning and scaling leave the position alone: 20 plus one step of 2 units.
    EXPECT_NEAR(body->position().x, 22.0f, 1e-2);
    // Grown to 60 units: a ray along the box's turned x axis leaves it 30 units out.
    float angle = glm::radians(body->rotation());
    glm::vec2 out(std::cos(angle), std::sin(angle));
    glm::vec2 centre = body->position();
    // Starts 100 units out and comes back towards the centre, so a half width of 30 leaves a
    // distance of 70. At the old size it would be 90.
    auto hit = Physics2D::Raycast(centre + 100.0f * out, -out);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 70.0f, 1.0f) << "the shape grew with the scale";

    transform.SetPosition({-200, 50, 0});
    RunSteps(engine, 1);
    EXPECT_NEAR(body->position().x, -200.0f + 100.0f * 0.02f, 1e-2);
    EXPECT_NEAR(body->position().y, 50.0f, 1e-2);
}

TEST_F(PhysicsWorld2DTest, ABodyAtRestMovedByCodeWakesAndAKinematicOneFollowsItsTransform) {
    // Sleeping is off by default, and without it the box would never be asleep for the move to
    // wake.
    world.SetAllowSleeping(true);
    auto ground = MakeGround();
    auto box = MakeBox("Box", {0, 40}, {20, 20});
    auto lift = MakeBox("Lift", {500, 0}, {40, 40}, RigidbodyType2D::Kinematic);
    lift->GetComponent<Rigidbody2D>()->setVelocity({0, 50});
    RunSteps(engine, 150);  // the box lands and falls asleep
    ASSERT_NEAR(PositionY(box), 20.0f, 1.5f);
    // 150 steps of 0.02 s at 50 units/s make 150 units; gravity does not touch a kinematic body.
    ASSERT_NEAR(PositionY(lift), 150.0f, 1e-2);

    // Only the transforms change here; no call wakes the box or sets a velocity.
    box->GetTransform().SetPosition({0, 300, 0});
    lift->GetTransform().SetPosition({800, 0, 0});
    RunSteps(engine, 10);
    // 10 steps of falling from rest cover about 21.6 units, to about 278. A box still asleep would
    // stay at 300.
    EXPECT_LT(PositionY(box), 290.0f) << "woken by the move, it falls again";
    EXPECT_NEAR(lift->GetTransform().GetPosition().x, 800.0f, 1e-3);
    EXPECT_NEAR(PositionY(lift), 10 * 50.0f * 0.02f, 1e-2) << "and rises on from there";
}

TEST_F(PhysicsWorld2DTest, TurningAFlyingBodyByCodeLeavesItsFlightAlone) {
    // A projectile keeps its nose along its velocity in every step; the turn must not nudge
    // the body's position.
    struct Nose : Behaviour {
        glm::vec2 v{0.0f};  // the velocity it last turned to
        void FixedUpdate() override {
            // Kept so that the final check uses the velocity the nose was really turned to,
            // whatever the body's velocity is after the last step.
            v = GetComponent<Rigidbody2D>()->velocity();
            GetTransform().TurnToward({v.x, v.y, 0.0f});
        }
    };
    auto turned = MakeBox("Turned", {0, 0}, {10, 30});
    // The same shot without any turning, for comparison, 1000 units to the side so that the two
    // never touch.
    auto plain = MakeBox("Plain", {1000, 0}, {10, 30});
    // Keeps the simulation from turning the body, so its angle comes from Nose alone.
    turned->GetComponent<Rigidbody2D>()->setFreezeRotation(true);
    auto nose = turned->AddComponent<Nose>();
    for (auto& shot : {turned, plain}) shot->GetComponent<Rigidbody2D>()->setVelocity({300, 800});
    RunSteps(engine, 60);
    // Both fly the integrator's path: x = vx·t, y = vy·t + g·dt²·n(n+1)/2.
    const float dt = Time::kFixedDeltaTime;
    // 60 steps are 1.2 s, so x = 360 and y = 960 - 981 · 0.0004 · 1830, about 242.
    const float x = 300.0f * 60 * dt, y = 800.0f * 60 * dt - 981.0f * dt * dt * 60 * 61 / 2;
    glm::vec3 a = turned->GetTransform().GetPosition();
    glm::vec3 b = plain->GetTransform().GetPosition();
    EXPECT_NEAR(a.x, x, 0.01);
    EXPECT_NEAR(a.y, y, 0.01);
    EXPECT_NEAR(b.x, 1000.0f + x, 0.01);
    EXPECT_NEAR(b.y, y, 0.01);
    glm::vec2 v = nose->v;
    glm::vec3 up = turned->GetTransform().Up();
    // The cross product is zero when both lie along one line. It grows with the length of v, and
    // so does the tolerance.
    EXPECT_NEAR(up.x * v.y - up.y * v.x, 0.0f, 1e-3f * glm::length(v)) << "nose along velocity";
    EXPECT_LT(v.y, 0.0f) << "on the way down by now";
}

TEST_F(PhysicsWorld2DTest, RaycastFindsTheNearestColliderAndOverlapPointTheOneContaining) {
    // No step runs in this test, so the queries have to find colliders that were only just
    // created.
    world.SetGravity({0, 0});
    auto near = MakeBox("Near", {100, 0}, {20, 20}, std::nullopt);
    auto far = MakeBox("Far", {300, 0}, {20, 100}, RigidbodyType2D::Dynamic);
    auto zone = MakeBox("Zone", {50, 0}, {10, 10}, std::nullopt);
    zone->GetComponent<BoxCollider2D>()->setIsTrigger(true);

    struct Case {
        glm::vec2 origin, direction;
        // Reach of the ray in world units. Near's edge is 90 units from the origin, so a reach of
        // 80 finds nothing.
        float distance;
        // When false, the ray passes through triggers: from the origin it then meets Near at 90
        // instead of Zone at 45.
        bool hitTriggers;
        std::string expected;  // "" for no hit
        float pointX;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The ray at height 40 passes over Near, which reaches up to 10, and meets Far, which reaches
    // up to 50. A zero direction yields no hit, and a ray that starts inside a box does not report
    // that box.
    const Case cases[] = {
        {{0, 0}, {1, 0}, inf, true, "Zone", 45},     {{0, 0}, {5, 0}, inf, false, "Near", 90},
        {{0, 0}, {1, 0}, 80, false, "", 0},          {{0, 40}, {1, 0}, inf, false, "Far", 290},
        {{500, 0}, {-1, 0}, inf, false, "Far", 310}, {{0, 0}, {0, 0}, inf, true, "", 0},
        {{100, 0}, {1, 0}, inf, false, "Far", 290},  // starts inside Near
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "from " << c.origin.x << "," << c.origin.y << " to " << c.expected);
        auto hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.hitTriggers);
        if (c.expected.empty()) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->GetName(), c.expected);
        EXPECT_EQ(hit->collider, hit->object->GetComponent<BoxCollider2D>());
        EXPECT_NEAR(hit->point.x, c.pointX, 0.5f);
        // The distance is in world units whatever the length of the direction: the case with {5,
        // 0} expects 90, not 18.
        EXPECT_NEAR(hit->distance, std::abs(c.pointX - c.origin.x), 0.5f);
        // The sign is left open because rays arrive from the left and from the right.
        EXPECT_NEAR(std::abs(hit->normal.x), 1.0f, 1e-4);
    }

    EXPECT_EQ(Physics2D::OverlapPoint({100, 5}), near->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({300, 45}), far->GetComponent<BoxCollider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({50, 0}), zone->GetComponent<BoxCollider2D>());
    // The same point as above, now with triggers left out: Zone is the only box there, so nothing
    // is found.
    EXPECT_FALSE(Physics2D::OverlapPoint({50, 0}, false));
    EXPECT_FALSE(Physics2D::OverlapPoint({200, 0}));
}

}  // namespace
}  // namespace zindle
