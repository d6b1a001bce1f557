#pragma once
// What a behaviour learns about a contact that began between its object and another.

#include "platform/scene/Object.h"

#include <glm/vec2.hpp>

namespace zindle {

class SceneObject;
class Component;

/// One begun contact, seen from the receiving object. Transient: built for the dispatch; keep
/// the handles, not the struct.
struct ContactInfo {
    /// The other object of the contact.
    Handle<SceneObject> other;
    /// The other object's collider taking part, when physics knows it.
    Handle<Component> otherCollider;
    /// This object's collider taking part, when physics knows it.
    Handle<Component> collider;
    /// A world point of the contact (world units; the middle of the touching points), and the
    /// unit normal pointing from this object to the other. Both zero for a trigger contact,
    /// which has no touching points.
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    /// Velocity of the other body relative to this one, in world units per second, as the
    /// contact began (at the contact point for solid contacts, of the whole bodies for
    /// triggers). A static collider's velocity is zero.
    glm::vec2 relativeVelocity{0.0f};
};

}  // namespace zindle
