#pragma once
// Boxes and contact recorders for the physics tests: a small scene built in a few lines.

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/ContactInfo.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tovrin::test {

/// One delivered contact, seen by its receiver.
struct ContactEvent {
    std::string receiver;  // the receiving object's name
    std::string other;     // the other object's name, "" when absent
    bool trigger = false;
    std::uint64_t step = 0;  // the engine's physics step count at delivery
    zindle::ContactInfo info;
};

/// Writes every contact its object receives into a shared list; `onContact` runs after.
class ContactRecorder : public zindle::Behaviour {
  public:
    explicit ContactRecorder(std::vector<ContactEvent>* events) : events_(events) {}
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

    std::function<void(const zindle::ContactInfo&)> onContact;

  protected:
    void OnContactBegin(const zindle::ContactInfo& info) override { Note(info, false); }
    void OnTriggerBegin(const zindle::ContactInfo& info) override { Note(info, true); }

  private:
    void Note(const zindle::ContactInfo& info, bool trigger) {
        ContactEvent event;
        event.receiver = GetName();
        event.other = info.other ? info.other->GetName() : "";
        event.trigger = trigger;
        event.step = zindle::Engine::Current().GetTime().fixedStepCount();
        event.info = info;
        events_->push_back(event);
        if (onContact) onContact(info);
    }

    std::vector<ContactEvent>* events_;
};

/// An object at `position` (world units) with a box collider of `size`, and a Rigidbody2D of
/// `body` type when given (none: a static collider of its own).
inline zindle::Handle<zindle::SceneObject> MakeBox(
    const std::string& name, glm::vec2 position, glm::vec2 size,
    std::optional<zindle::RigidbodyType2D> body = zindle::RigidbodyType2D::Dynamic) {
    auto object = zindle::SceneObject::Create(name);
    object->GetTransform().SetPosition({position.x, position.y, 0.0f});
    if (body) object->AddComponent<zindle::Rigidbody2D>()->setBodyType(*body);
    object->AddComponent<zindle::BoxCollider2D>()->setSize(size);
    return object;
}

/// A static floor 1000 units wide whose top lies at y = 10.
inline zindle::Handle<zindle::SceneObject> MakeGround(const std::string& name = "Ground") {
    return MakeBox(name, {0.0f, 0.0f}, {1000.0f, 20.0f}, std::nullopt);
}

/// Runs `count` frames of exactly one physics step each.
inline void RunSteps(zindle::Engine& engine, int count) {
    for (int i = 0; i < count; ++i) engine.Frame(zindle::Time::kFixedDeltaTime);
}

inline float PositionY(const zindle::Handle<zindle::SceneObject>& object) {
    return object->GetTransform().GetPosition().y;
}

/// An engine with its physics world, and the contacts recorded by ContactRecorders into
/// `events`.
class PhysicsTest : public ::testing::Test {
  protected:
    std::vector<ContactEvent> events;
    zindle::Engine engine;
    zindle::PhysicsWorld2D& world = zindle::PhysicsWorld2D::Install(engine);

    zindle::Handle<ContactRecorder> Record(const zindle::Handle<zindle::SceneObject>& object) {
        return object->AddComponent<ContactRecorder>(&events);
    }
    /// How many recorded contacts `receiver` received.
    int CountFor(const std::string& receiver) const {
        int count = 0;
        for (auto& event : events) count += event.receiver == receiver ? 1 : 0;
        return count;
    }
    void NoGravity() { world.SetGravity({0, 0}); }
};

}  // namespace tovrin::test
