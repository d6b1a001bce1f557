#pragma once
// Internal to the physics files, which alone include Box2D: the Box2D side of a PhysicsWorld2D
// and the conversion between scene units and the simulation's metres.

#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/internal/ContactQueue2D.h"

#include <box2d/box2d.h>
#include <glm/vec2.hpp>

#include <utility>
#include <vector>

namespace zindle {

/// Scene units against simulation metres, and degrees against radians.
struct UnitScale {
    float unitsPerMetre;

    b2Vec2 ToSim(glm::vec2 units) const {
        return {units.x / unitsPerMetre, units.y / unitsPerMetre};
    }
    glm::vec2 ToScene(b2Vec2 metres) const {
        return {metres.x * unitsPerMetre, metres.y * unitsPerMetre};
    }
    float LengthToSim(float units) const { return units / unitsPerMetre; }
    float LengthToScene(float metres) const { return metres * unitsPerMetre; }
};

struct PhysicsWorld2D::Simulation {
    explicit Simulation(float unitsPerMetre);

    /// Destroys now, or after the step when Box2D is stepping (its callbacks must never see
    /// a body or fixture vanish).
    void DestroyBody(b2Body* body);
    void DestroyFixture(b2Body* body, b2Fixture* fixture);
    /// Carries out the destroys queued during the step: fixtures first, as their bodies may be
    /// among the doomed.
    void FlushDoomed();

    UnitScale scale;
    b2World world;
    ContactQueue2D contacts;
    std::vector<std::pair<b2Body*, b2Fixture*>> doomedFixtures;
    std::vector<b2Body*> doomedBodies;
};

}  // namespace zindle
