#pragma once
// A live stage on a game host, with a script host for the receivers of its events: the stage
// root with MainControl, a projectile parent and a projectile template, and cannons made in a
// line. Physics has no gravity so projectiles fly straight.

#include <string>
#include <vector>

#include "gameplay/Bullet.h"
#include "gameplay/MainControl.h"
#include "gameplay/TankController.h"
#include "platform/lua/ScriptHost.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/PhysicsScene.h"
#include "support/SystemFixture.h"

namespace tovrin::test {

class StageFixture : public SystemFixture {
  protected:
    StageFixture() {
        zindle::PhysicsWorld2D::Of(engine()).SetGravity({0.0f, 0.0f});
        stageObject = zindle::SceneObject::Create("Stage");
        stage = stageObject->AddComponent<MainControl>();
        bullets = zindle::SceneObject::Create("Bullets", stageObject);
        bulletModel = MakeBulletTemplate("Ball");
        engine().Frame(0.0);  // the stage starts and becomes the live one
        scripts.DoString("Events = {} function OnInterval(n) Events[#Events + 1] = n end");
    }

    /// A detached projectile template: dynamic body of small mass, a bouncy box, tag "Bullet".
    std::shared_ptr<zindle::SceneObject> MakeBulletTemplate(const std::string& name) {
        auto model = zindle::SceneObject::CreateDetached(name);
        model->SetTag("Bullet");
        auto body = model->AddComponent<zindle::Rigidbody2D>();
        body->setMass(0.0001f);
        body->setGravityScale(0.0f);
        model->AddComponent<zindle::BoxCollider2D>()->setSize({20.0f, 20.0f});
        model->GetComponent<zindle::BoxCollider2D>()->setBounciness(1.0f);
        model->AddComponent<Bullet>();
        templates.push_back(model);
        return model;
    }

    /// A cannon at `position` firing bulletModel into `bullets`.
    zindle::Handle<TankController> MakeCannon(const std::string& name, glm::vec2 position) {
        auto object = zindle::SceneObject::Create(name, stageObject);
        object->GetTransform().SetPosition({position.x, position.y, 0.0f});
        auto cannon = object->AddComponent<TankController>();
        cannon->buttleModel = zindle::Handle<zindle::SceneObject>(bulletModel);
        cannon->ballParent = zindle::Handle<zindle::Transform>::FromRaw(&bullets->GetTransform());
        return cannon;
    }

    /// Routes the stage's interval events into the script table Events.
    void ListenToIntervals() { stage->SetIntervalCallback(scripts.FindFunction("OnInterval")); }

    std::vector<std::int64_t> Events() {
        std::vector<std::int64_t> events;
        for (auto& value : scripts.GetGlobal("Events").AsTable().ToArray())
            events.push_back(value.AsInteger());
        return events;
    }

    /// The live projectiles under the parent.
    std::vector<zindle::Handle<Bullet>> Flying() const {
        std::vector<zindle::Handle<Bullet>> found;
        for (auto& bullet : bullets->GetComponentsInChildren<Bullet>()) found.push_back(bullet);
        return found;
    }

    void Steps(int count) { RunSteps(engine(), count); }

    /// The object's world angle about z in (−180, 180].
    static float Angle(const zindle::Component& component) {
        float angle = component.GetTransform().GetEulerZ();
        while (angle > 180.0f) angle -= 360.0f;
        while (angle <= -180.0f) angle += 360.0f;
        return angle;
    }

    zindle::lua::ScriptHost scripts;
    zindle::Handle<zindle::SceneObject> stageObject;
    zindle::Handle<MainControl> stage;
    zindle::Handle<zindle::SceneObject> bullets;
    std::shared_ptr<zindle::SceneObject> bulletModel;
    std::vector<std::shared_ptr<zindle::SceneObject>> templates;
};

}  // namespace tovrin::test
