// Stepping boxes through the engine's physics against stepping the same boxes in a bare Box2D
// world: the difference is the cost of synchronising transforms and dispatching contacts.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {

constexpr float kUnitsPerMetre = zindle::PhysicsWorld2D::kDefaultUnitsPerMetre;
constexpr float kStep = static_cast<float>(zindle::Time::kFixedDeltaTime);
constexpr int kColumns = 20;

// The boxes fall, land and pile up, so a step costs more or less as the run goes on: both sides
// take the same number of steps from the same start, whatever the speed of either.
constexpr benchmark::IterationCount kStepsOf100 = 3000;
constexpr benchmark::IterationCount kStepsOf1000 = 300;

/// Where box i starts: a grid of columns 40 units apart, stacked rows above a floor at y = 0.
b2Vec2 Spot(int i) {
    return {static_cast<float>(i % kColumns) * 40.0f - 400.0f,
            60.0f + static_cast<float>(i / kColumns) * 40.0f};
}

void BareBox2D(benchmark::State& state) {
    b2World world(b2Vec2(0.0f, -9.81f));
    world.SetAllowSleeping(false);
    b2BodyDef floorDef;
    b2Body* floor = world.CreateBody(&floorDef);
    b2PolygonShape floorShape;
    floorShape.SetAsBox(10.0f, 0.1f);
    b2FixtureDef floorFixture;
    floorFixture.shape = &floorShape;
    floorFixture.friction = 0.4f;
    floor->CreateFixture(&floorFixture);
    for (int i = 0; i < state.range(0); ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Vec2 spot = Spot(i);
        def.position.Set(spot.x / kUnitsPerMetre, spot.y / kUnitsPerMetre);
        def.angularDamping = 0.05f;  // the Rigidbody2D default
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(0.1f, 0.1f);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 25.0f;  // 1 kg, the Rigidbody2D default
        fixture.friction = 0.4f;  // the BoxCollider2D default
        body->CreateFixture(&fixture);
    }
    for (auto _ : state) world.Step(kStep, 8, 3);
    benchmark::DoNotOptimize(world.GetBodyList()->GetPosition());
}
BENCHMARK(BareBox2D)->Arg(100)->Iterations(kStepsOf100);
BENCHMARK(BareBox2D)->Arg(1000)->Iterations(kStepsOf1000);

void EnginePhysics(benchmark::State& state) {
    zindle::Engine engine;
    // Each object is made inactive and becomes active once its components are set, as a scene
    // file builds it, so its body enters the world at its final size like the bare boxes do.
    auto floor = zindle::SceneObject::Create("Floor");
    floor->SetActive(false);
    floor->AddComponent<zindle::BoxCollider2D>()->setSize({2000.0f, 20.0f});
    floor->SetActive(true);
    for (int i = 0; i < state.range(0); ++i) {
        auto box = zindle::SceneObject::Create("Box");
        box->SetActive(false);
        b2Vec2 spot = Spot(i);
        box->GetTransform().SetPosition({spot.x, spot.y, 0.0f});
        box->AddComponent<zindle::Rigidbody2D>();
        box->AddComponent<zindle::BoxCollider2D>()->setSize({20.0f, 20.0f});
        box->SetActive(true);
    }
    // One frame of exactly one physics step; the frame's other passes find no behaviours.
    for (auto _ : state) engine.Frame(zindle::Time::kFixedDeltaTime);
    benchmark::DoNotOptimize(floor->GetTransform().GetPosition());
}
BENCHMARK(EnginePhysics)->Arg(100)->Iterations(kStepsOf100);
BENCHMARK(EnginePhysics)->Arg(1000)->Iterations(kStepsOf1000);

}  // namespace
