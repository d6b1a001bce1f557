// 2D physics for scripts: bodies, box colliders, the hits of a ray and the world's queries
// ("ZindleEngine"). Enumerated fields cross as integers; the module's enumerations name them.
// Layer masks take bit n for layer n; -1 is every layer.

#include <string>

#include "platform/lua/ScriptHost.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneObject.h"
#include "script/bindings/EnumArgument.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::BoxCollider2D;
using zindle::ForceMode2D;
using zindle::Physics2D;
using zindle::QueryFilter2D;
using zindle::RaycastHit2D;
using zindle::Rigidbody2D;
using zindle::RigidbodyType2D;

// Pairs a script-side name with the enumerator's own number. Taking the number from the enumerator
// keeps the script's constants equal to what BodyTypeOf and ForceModeOf accept.
template <class E>
std::pair<std::string, std::int64_t> Named(const char* name, E value) {
    return {name, static_cast<std::int64_t>(value)};
}

// The count passed on is one more than the value of Static, which therefore has to remain the
// highest enumerator, with the values contiguous from 0. If Static is 2, the count is 3: 0 to 2
// pass and 3 raises "unknown body type 3". An enumerator added after Static would be refused until
// this bound moves.
RigidbodyType2D BodyTypeOf(int value) {
    return EnumArgument<RigidbodyType2D>(value, static_cast<int>(RigidbodyType2D::Static) + 1,
                                         "body type");
}

// Works as BodyTypeOf does, with Impulse as the highest enumerator. If Impulse is 1, the modes 0
// and 1 pass and 2 raises "unknown force mode 2".
ForceMode2D ForceModeOf(int value) {
    return EnumArgument<ForceMode2D>(value, static_cast<int>(ForceMode2D::Impulse) + 1,
                                     "force mode");
}

// These lists are written by hand, so a new enumerator has to be added here as well as covered by
// the bounds of the two functions above.
void RegisterPhysicsEnums(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kEngineModule);
    module.Enum("RigidbodyType2D", {Named("Dynamic", RigidbodyType2D::Dynamic),
                                    Named("Kinematic", RigidbodyType2D::Kinematic),
                                    Named("Static", RigidbodyType2D::Static)});
    module.Enum("ForceMode2D",
                {Named("Force", ForceMode2D::Force), Named("Impulse", ForceMode2D::Impulse)});
}

// Most members bind straight to the body's own functions; lambdas stand where an enumeration has
// to cross as an integer or an overload has to be picked. The body type is checked before
// setBodyType is called, so a refused number leaves the body unchanged. Position and rotation have
// no setter here: scripts move a body through MovePosition and MoveRotation, its velocities, or
// forces. AddForce and AddTorque without a mode use the default of the C++ function.
void RegisterRigidbody(ScriptHost& host) {
    host.Module(zindle::lua::kEngineModule)
        .Class<Rigidbody2D>("Rigidbody2D")
        .Base<zindle::Component>()
        .Property(
            "bodyType", [](const Rigidbody2D& body) { return static_cast<int>(body.bodyType()); },
            [](Rigidbody2D& body, int type) { body.setBodyType(BodyTypeOf(type)); })
        .Property("isKinematic", &Rigidbody2D::isKinematic, &Rigidbody2D::setIsKinematic)
        .Property("simulated", &Rigidbody2D::simulated, &Rigidbody2D::setSimulated)
        .Property("mass", &Rigidbody2D::mass, &Rigidbody2D::setMass)
        .Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::setGravityScale)
        .Property("drag", &Rigidbody2D::drag, &Rigidbody2D::setDrag)
        .Property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::setAngularDrag)
        .Property("freezeRotation", &Rigidbody2D::freezeRotation, &Rigidbody2D::setFreezeRotation)
        .Property("velocity", &Rigidbody2D::velocity, &Rigidbody2D::setVelocity)
        .Property("angularVelocity", &Rigidbody2D::angularVelocity,
                  &Rigidbody2D::setAngularVelocity)
        .ReadOnly("position", &Rigidbody2D::position)
        .ReadOnly("rotation", &Rigidbody2D::rotation)
        .Method("AddForce", [](Rigidbody2D& body, glm::vec2 force) { body.AddForce(force); })
        .Method("AddForce", [](Rigidbody2D& body, glm::vec2 force,
                               int mode) { body.AddForce(force, ForceModeOf(mode)); })
        .Method("AddTorque", [](Rigidbody2D& body, float torque) { body.AddTorque(torque); })
        .Method("AddTorque", [](Rigidbody2D& body, float torque,
                                int mode) { body.AddTorque(torque, ForceModeOf(mode)); })
        .Method("MovePosition", &Rigidbody2D::MovePosition)
        .Method("MoveRotation", &Rigidbody2D::MoveRotation)
        .Method("IsSleeping", &Rigidbody2D::IsSleeping)
        .Method("Sleep", &Rigidbody2D::Sleep)
        .Method("WakeUp", &Rigidbody2D::WakeUp);
}

// The box is described by plain values that pass through unchecked here, so limits on size,
// friction or bounciness are left to the setters. The attached body is read-only: a script can
// look it up from the collider but not assign it.
void RegisterCollider(ScriptHost& host) {
    host.Module(zindle::lua::kEngineModule)
        .Class<BoxCollider2D>("BoxCollider2D")
        .Base<zindle::Component>()
        .Property("size", &BoxCollider2D::size, &BoxCollider2D::setSize)
        .Property("offset", &BoxCollider2D::offset, &BoxCollider2D::setOffset)
        .Property("isTrigger", &BoxCollider2D::isTrigger, &BoxCollider2D::setIsTrigger)
        .Property("bounciness", &BoxCollider2D::bounciness, &BoxCollider2D::setBounciness)
        .Property("friction", &BoxCollider2D::friction, &BoxCollider2D::setFriction)
        .Property("enabled", &BoxCollider2D::enabled, &BoxCollider2D::setEnabled)
        .ReadOnly("attachedRigidbody", &BoxCollider2D::attachedRigidbody)
        .Method("WorldCenter", &BoxCollider2D::WorldCenter);
}

// Binds the hit record and the static queries. The overloads of a query differ in their number of
// arguments, and each longer form adds one at the end. A script that wants a layer mask on a ray
// must therefore also give a distance; math.huge serves for a ray without limit.
void RegisterQueries(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kEngineModule);
    // A hit is a read-only record. The script name sceneObject reads the field called object; the
    // other names match their fields.
    module.Class<RaycastHit2D>("RaycastHit2D")
        .ReadOnly("collider", [](const RaycastHit2D& hit) { return hit.collider; })
        .ReadOnly("sceneObject", [](const RaycastHit2D& hit) { return hit.object; })
        .ReadOnly("point", [](const RaycastHit2D& hit) { return hit.point; })
        .ReadOnly("normal", [](const RaycastHit2D& hit) { return hit.normal; })
        .ReadOnly("distance", [](const RaycastHit2D& hit) { return hit.distance; });
    // Stands for the distance when a script gives none, so the ray has no end. The lambda below
    // captures it by value because it is called long after this function has returned.
    const auto all = std::numeric_limits<float>::infinity();
    module.Class<Physics2D>("Physics2D")
        .StaticMethod("Raycast",
                      [all](glm::vec2 origin, glm::vec2 direction) {
                          // An empty QueryFilter2D leaves both the layers and the handling of
                          // triggers to the filter's own defaults.
                          return Physics2D::Raycast(origin, direction, all, QueryFilter2D{});
                      })
        .StaticMethod("Raycast",
                      [](glm::vec2 origin, glm::vec2 direction, float distance) {
                          return Physics2D::Raycast(origin, direction, distance, QueryFilter2D{});
                      })
        .StaticMethod("Raycast",
                      [](glm::vec2 origin, glm::vec2 direction, float distance, int layerMask) {
                          // Giving a mask spells out the whole filter, and the second field, true,
                          // lets the ray hit triggers. A mask for layers 0 and 3 is 1 + 8 = 9. The
                          // overlap queries with a mask fill the filter in the same way.
                          return Physics2D::Raycast(origin, direction, distance,
                                                    QueryFilter2D{layerMask, true});
                      })
        .StaticMethod("Raycast",
                      [](glm::vec2 origin, glm::vec2 direction, float distance, int layerMask,
                         bool hitTriggers) {
                          // The one form where the script decides about triggers: passing false
                          // leaves them out of the ray's hits. The overlap queries offer no such
                          // argument.
                          return Physics2D::Raycast(origin, direction, distance,
                                                    QueryFilter2D{layerMask, hitTriggers});
                      })
        .StaticMethod(
            "OverlapPoint",
            [](glm::vec2 point) { return Physics2D::OverlapPoint(point, QueryFilter2D{}); })
        .StaticMethod("OverlapPoint",
                      [](glm::vec2 point, int layerMask) {
                          return Physics2D::OverlapPoint(point, QueryFilter2D{layerMask, true});
                      })
        .StaticMethod("OverlapBox",
                      [](glm::vec2 center, glm::vec2 size, float angle) {
                          // No filter is passed, so the default of OverlapBox applies;
                          // OverlapCircle without a mask does the same, while OverlapPoint passes
                          // an empty filter explicitly.
                          return Physics2D::OverlapBox(center, size, angle);
                      })
        .StaticMethod(
            "OverlapBox",
            [](glm::vec2 center, glm::vec2 size, float angle, int layerMask) {
                // The mask comes after the angle, so a script that filters an upright box still
                // has to pass 0 for the angle.
                return Physics2D::OverlapBox(center, size, angle, QueryFilter2D{layerMask, true});
            })
        .StaticMethod(
            "OverlapCircle",
            [](glm::vec2 center, float radius) { return Physics2D::OverlapCircle(center, radius); })
        .StaticMethod("OverlapCircle", [](glm::vec2 center, float radius, int layerMask) {
            return Physics2D::OverlapCircle(center, radius, QueryFilter2D{layerMask, true});
        });
}

}  // namespace

// Adds the whole 2D physics group to the engine module. The four parts share no state beyond the
// host, and a part added to this file needs its call here.
void RegisterPhysics(ScriptHost& host) {
    RegisterPhysicsEnums(host);
    RegisterRigidbody(host);
    RegisterCollider(host);
    RegisterQueries(host);
}

}  // namespace tovrin::bindings
