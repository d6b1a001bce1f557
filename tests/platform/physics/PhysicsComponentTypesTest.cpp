/*
 * Checks that the physics components can be handled by type name and field name alone, through a
 * component registry. The first test pins the registered field lists, the second steers a running
 * body with JSON values, and the third loads small scenes whose box values must be refused with an
 * exact message. Each test fills a registry of its own before looking anything up. In the two that
 * simulate, the engine and its physics world exist before the objects are made.
 */
#include "platform/physics/PhysicsComponentTypes.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/scenefile/SceneFileError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace zindle {
namespace {

// Keeps the order in which the type lists its fields, so the ElementsAre checks pin the order as
// well as the names.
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
    EXPECT_THAT(FieldNames(*box), ::testing::ElementsAre("size", "offset", "isTrigger",
                                                         "bounciness", "friction", "enabled"));
    // The registry already holds both types, so a second registration must throw instead of
    // replacing them.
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

    // The body type travels as a number; 1 reads back as kinematic below.
    bodyType.FindField("bodyType")->Set(*body, 1);
    bodyType.FindField("velocity")->Set(*body, Json::array({100, 0}));
    boxType.FindField("size")->Set(*box, Json::array({30, 40}));
    boxType.FindField("isTrigger")->Set(*box, true);

    auto typed = body.As<Rigidbody2D>();
    EXPECT_TRUE(typed->isKinematic());
    EXPECT_EQ(box.As<BoxCollider2D>()->size(), glm::vec2(30, 40));
    // Mass was not written, so this reads the default through the same field access.
    EXPECT_EQ(bodyType.FindField("mass")->Get(*body), Json(1.0));
    engine.RunSeconds(0.2);
    // 100 units/s for 0.2 s is 20 units: the JSON velocity reached the simulated body, and the
    // body moved its transform.
    EXPECT_NEAR(object->GetTransform().GetPosition().x, 20.0f, 1e-3);
    EXPECT_EQ(boxType.FindField("isTrigger")->Get(*box), Json(true));
}

TEST(PhysicsComponentTypesTest, SceneFilesRefuseBoxesTheSimulationCannotTake) {
    ComponentRegistry registry;
    RegisterPhysicsComponentTypes(registry);
    Engine engine;
    PhysicsWorld2D::Install(engine);
    SceneFileOptions options;
    options.registry = &registry;
    // Splices the given fields into a scene with one object, Ship. Its Rigidbody2D entry has no
    // fields and so keeps the defaults.
    auto scene = [](const std::string& boxFields) {
        return R"({"objects": [{"name": "Ship", "components": [
            {"type": "ZindleEngine.Rigidbody2D"},
            {"type": "ZindleEngine.BoxCollider2D", "fields": )" +
               boxFields + "}]}]}";
    };
    struct Case {
        const char* fields;
        const char* problem;
    };
    // Two limits apply: 100000 units for each value on its own, and an offset of at most 100 times
    // the larger side. With the default size of 100 the second limit is 10000, so 20000 fails. In
    // the last case 500 passes against that default size, then the size [2, 1] lowers the limit to
    // 200, so the error names the size field.
    const Case cases[] = {
        {R"({"offset": [1e6, 0]})",
         R"(component ZindleEngine.BoxCollider2D field "offset": refused an offset of [1e+06, 0] )"
         "(each coordinate at most 100000 units)"},
        {R"({"offset": [0, -1e38]})",
         R"(component ZindleEngine.BoxCollider2D field "offset": refused an offset of [0, -1e+38] )"
         "(each coordinate at most 100000 units)"},
        {R"({"size": [1e38, 1]})",
         R"(component ZindleEngine.BoxCollider2D field "size": refused a size of [1e+38, 1] )"
         "(each side at most 100000 units)"},
        {R"({"offset": [20000, 0]})",
         R"(component ZindleEngine.BoxCollider2D field "offset": refused an offset of [20000, 0] )"
         "for a size of [100, 100] (at most 100 times the larger side)"},
        {R"({"offset": [500, 0], "size": [2, 1]})",
         R"(component ZindleEngine.BoxCollider2D field "size": refused an offset of [500, 0] )"
         "for a size of [2, 1] (at most 100 times the larger side)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        try {
            SceneFile::LoadScene(SceneFile::Parse(scene(c.fields), "ships.json"), "ships.json",
                                 options, SceneLoadMode::Additive);
            // Reached when the load did not throw; without it an accepted bad value would pass
            // unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const SceneFileError& error) {
            EXPECT_EQ(error.ObjectPath(), "Ship");
            EXPECT_EQ(error.Problem(), c.problem);
        }
    }
    // The largest accepted offset for the size runs on a dynamic body.
    SceneFile::LoadScene(SceneFile::Parse(scene(R"({"offset": [10000, -10000]})"), "ships.json"),
                         "ships.json", options, SceneLoadMode::Additive);
    engine.RunSeconds(0.2);
    auto ship = engine.GetScene().Find("Ship");
    ASSERT_TRUE(ship);
    EXPECT_LT(ship->GetTransform().GetPosition().y, 0.0f);  // it falls
}

}  // namespace
}  // namespace zindle
