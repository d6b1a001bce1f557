#include "platform/physics/PhysicsComponentTypes.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace zindle {
namespace {

std::vector<std::string> FieldNames(const ComponentType& type) {
    std::vector<std::string> names;
    for (auto& field : type.Fields()) names.push_back(field.Name());
    return names;
}

TEST(PhysicsComponentTypesTest, RegistersBothTypesWithTheirFields) {
    ComponentRegistry registry;
    RegisterPhysicsComponentTypes(registry);
    const ComponentType* body = registry.Find("ZindleEngine.Rigidbody2D");
    const ComponentType* box = registry.Find("ZindleEngine.BoxCollider2D");
    ASSERT_TRUE(body && box);
    EXPECT_EQ(registry.Find<Rigidbody2D>(), body);
    EXPECT_EQ(registry.Find<BoxCollider2D>(), box);
    EXPECT_THAT(
        FieldNames(*body),
        ::testing::ElementsAre("bodyType", "simulated", "mass", "gravityScale", "drag",
                               "angularDrag", "freezeRotation", "velocity", "angularVelocity"));
    EXPECT_THAT(FieldNames(*box),
                ::testing::ElementsAre("size", "offset", "isTrigger", "bounciness", "friction"));
    EXPECT_THROW(RegisterPhysicsComponentTypes(registry), std::logic_error);
}

TEST(PhysicsComponentTypesTest, FieldsWrittenAsJsonReachALiveBody) {
    ComponentRegistry registry;
    RegisterPhysicsComponentTypes(registry);
    Engine engine;
    PhysicsWorld2D::Install(engine).SetGravity({0, 0});
    auto object = SceneObject::Create("Shot");
    auto body = registry.Create("ZindleEngine.Rigidbody2D", *object);
    auto box = registry.Create("ZindleEngine.BoxCollider2D", *object);
    const ComponentType& bodyType = *registry.Find("ZindleEngine.Rigidbody2D");
    const ComponentType& boxType = *registry.Find("ZindleEngine.BoxCollider2D");

    bodyType.FindField("bodyType")->Set(*body, 1);
    bodyType.FindField("velocity")->Set(*body, Json::array({100, 0}));
    boxType.FindField("size")->Set(*box, Json::array({30, 40}));
    boxType.FindField("isTrigger")->Set(*box, true);

    auto typed = body.As<Rigidbody2D>();
    EXPECT_TRUE(typed->isKinematic());
    EXPECT_EQ(box.As<BoxCollider2D>()->size(), glm::vec2(30, 40));
    EXPECT_EQ(bodyType.FindField("mass")->Get(*body), Json(1.0));
    engine.RunSeconds(0.2);
    EXPECT_NEAR(object->GetTransform().GetPosition().x, 20.0f, 1e-3);
    EXPECT_EQ(boxType.FindField("isTrigger")->Get(*box), Json(true));
}

}  // namespace
}  // namespace zindle
