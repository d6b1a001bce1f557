#pragma once
// The physics components' entries in a component registry.

namespace zindle {

class ComponentRegistry;

/// Registers "ZindleEngine.Rigidbody2D" (fields bodyType as 0 dynamic, 1 kinematic, 2 static;
/// simulated, mass, gravityScale, drag, angularDrag, freezeRotation, velocity,
/// angularVelocity) and "ZindleEngine.BoxCollider2D" (size, offset, isTrigger, bounciness,
/// friction). Throws std::logic_error when they are registered already.
void RegisterPhysicsComponentTypes(ComponentRegistry& registry);

}  // namespace zindle
