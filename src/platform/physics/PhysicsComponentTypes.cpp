/*
 * Ties field names to the getters and setters of the two physics components, so that values read
 * by name pass through the same checks as values set by code. Box size and offset go through
 * Refuse first, which turns a range problem into a FieldError before the setter runs.
 */
#include "platform/physics/PhysicsComponentTypes.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/reflect/ComponentRegistry.h"

namespace zindle {

namespace {

// Empty text means the value fits, so the result of RangeProblem can be handed over directly.
void Refuse(const std::string& problem) {
    if (!problem.empty()) throw FieldError("refused " + problem);
}

}  // namespace

void RegisterPhysicsComponentTypes(ComponentRegistry& registry) {
    // Through the setters, so that a field read into a live component reaches its body.
    registry.Register<Rigidbody2D>("ZindleEngine.Rigidbody2D")
        .Property("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::setBodyType)
        .Property("simulated", &Rigidbody2D::simulated, &Rigidbody2D::setSimulated)
        .Property("mass", &Rigidbody2D::mass, &Rigidbody2D::setMass)
        .Property("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::setGravityScale)
        .Property("drag", &Rigidbody2D::drag, &Rigidbody2D::setDrag)
        .Property("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::setAngularDrag)
        .Property("freezeRotation", &Rigidbody2D::freezeRotation, &Rigidbody2D::setFreezeRotation)
        .Property("velocity", &Rigidbody2D::velocity, &Rigidbody2D::setVelocity)
        .Property("angularVelocity", &Rigidbody2D::angularVelocity,
                  &Rigidbody2D::setAngularVelocity);
    // Sizes and offsets out of range are refused as errors here, so that a file names them;
    // the setters alone would only warn.
    registry.Register<BoxCollider2D>("ZindleEngine.BoxCollider2D")
        .Property("size", &BoxCollider2D::size,
                  [](BoxCollider2D& box, glm::vec2 size) {
                      // The new size is judged with the offset the box has now. Infinite and NaN
                      // sizes fail here too, so they also end as an error and not as the setter's
                      // warning.
                      Refuse(BoxCollider2D::RangeProblem(size, box.offset()));
                      box.setSize(size);
                  })
        .Property("offset", &BoxCollider2D::offset,
                  [](BoxCollider2D& box, glm::vec2 offset) {
                      // Depends on the size already set: on a default box of 100 by 100 an offset
                      // of 20000 throws, but once the size is 300 by 300 it is accepted.
                      Refuse(BoxCollider2D::RangeProblem(box.size(), offset));
                      box.setOffset(offset);
                  })
        .Property("isTrigger", &BoxCollider2D::isTrigger, &BoxCollider2D::setIsTrigger)
        .Property("bounciness", &BoxCollider2D::bounciness, &BoxCollider2D::setBounciness)
        .Property("friction", &BoxCollider2D::friction, &BoxCollider2D::setFriction)
        .Property("enabled", &BoxCollider2D::enabled, &BoxCollider2D::setEnabled);
}

}  // namespace zindle
