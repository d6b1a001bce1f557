/*
 * Exercises a registry that describes component types by name and C++ type, creates them, and
 * reads or writes their fields as JSON. The fixture registers three local types and attaches a
 * Probe to a detached object, and gtest builds it anew for each test, so changes do not carry
 * over. Plain values travel through a field's Set and Get, which must either convert fully or
 * throw and leave the component as it was. References to objects and components have no JSON form
 * here except null; they are redirected through a CloneMap instead.
 */
#include "platform/reflect/ComponentRegistry.h"

#include "platform/scene/Behaviour.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/SceneObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zindle {
namespace {

using ::testing::HasSubstr;

// The one-byte underlying type sets the accepted range, so 300 is refused, and the gap between the
// values shows that JSON carries the number, not the position in the list.
enum class Mode : std::int8_t { Idle = 0, Run = 3 };

// Has a member for each kind of plain value the tests convert. The list of bool matters on its
// own, since std::vector<bool> hands out proxy objects instead of references to its elements.
class Probe : public Behaviour {
  public:
    bool flag = false;
    std::int32_t count = 0;
    std::int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string label;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 v4{0.0f};
    Color tint;
    Mode mode = Mode::Idle;
    AssetRef icon;
    std::vector<std::int32_t> counts;
    std::vector<std::string> names;
    std::vector<bool> flags;

    float Speed() const { return speed_; }
    void SetSpeed(float speed) {
        // Counting the calls lets a test tell a write through the setter from one that reached the
        // value some other way.
        ++speedSets;
        speed_ = speed;
    }
    int speedSets = 0;

  private:
    float speed_ = 1;
};

// Holds the reference kinds: object, transform, a specific component type, and a list. They are
// kept apart from Probe because they follow different rules for reading and writing.
class Holder : public Behaviour {
  public:
    Handle<SceneObject> target;
    Handle<Transform> anchor;
    Handle<Probe> probe;
    std::vector<Handle<SceneObject>> targets;
};

// The pure virtual method makes it impossible to instantiate, so it can be registered and looked
// up but not created.
class Part : public Component {
  public:
    virtual void Use() = 0;
};

class ComponentRegistryTest : public ::testing::Test {
  protected:
    // The order of the Register calls matters: a test expects Holder at index 1 of Types().
    ComponentRegistryTest() {
        registry.Register<Probe>("Tests.Probe")
            .Field("flag", &Probe::flag)
            .Field("count", &Probe::count)
            .Field("big", &Probe::big)
            .Field("ratio", &Probe::ratio)
            .Field("precise", &Probe::precise)
            .Field("label", &Probe::label)
            .Field("v2", &Probe::v2)
            .Field("v3", &Probe::v3)
            .Field("v4", &Probe::v4)
            .Field("tint", &Probe::tint)
            .Field("mode", &Probe::mode)
            .Field("icon", &Probe::icon)
            .Field("counts", &Probe::counts)
            .Field("names", &Probe::names)
            .Field("flags", &Probe::flags)
            .Property("speed", &Probe::Speed, &Probe::SetSpeed);
        registry.Register<Holder>("Tests.Holder")
            .Field("target", &Holder::target)
            .Field("anchor", &Holder::anchor)
            .Field("probe", &Holder::probe)
            .Field("targets", &Holder::targets);
        registry.Register<Part>("Tests.Part");
        object = SceneObject::CreateDetached("Object");
        // Lock() turns the handle into a shared_ptr, so the fixture can use the component
        // directly.
        probe = object->AddComponent<Probe>().Lock();
    }

    // Throws with the field's name, so a typo in a test fails with a clear message instead of
    // dereferencing null. The result refers into the registry and must not outlive it.
    const FieldInfo& ProbeField(const std::string& name) const {
        const FieldInfo* field = registry.Find("Tests.Probe")->FindField(name);
        if (field == nullptr) throw std::logic_error("no field " + name);
        return *field;
    }

    ComponentRegistry registry;
    std::shared_ptr<SceneObject> object;
    std::shared_ptr<Probe> probe;
};

TEST_F(ComponentRegistryTest, FindsTypesByExactFullNameAndByCppType) {
    const ComponentType* type = registry.Find("Tests.Probe");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->FullName(), "Tests.Probe");
    EXPECT_EQ(type->Type(), std::type_index(typeid(Probe)));
    EXPECT_EQ(registry.Find<Probe>(), type);
    EXPECT_EQ(registry.TypeOf(*probe), type);
    // Neither the short name nor another letter case matches, and a registered class does not make
    // its base findable: Behaviour stays unknown although Probe derives from it.
    EXPECT_EQ(registry.Find("Probe"), nullptr);
    EXPECT_EQ(registry.Find("tests.probe"), nullptr);
    EXPECT_EQ(registry.Find<Behaviour>(), nullptr);
    ASSERT_EQ(registry.Types().size(), 3u);
    EXPECT_EQ(registry.Types()[1]->FullName(), "Tests.Holder");
}

TEST_F(ComponentRegistryTest, CreateAttachesANewInstanceToTheObject) {
    Handle<Component> created = registry.Create("Tests.Holder", *object);
    ASSERT_TRUE(created);
    EXPECT_EQ(object->GetComponent<Holder>(), created);
    EXPECT_EQ(&created->GetSceneObject(), object.get());
    // An unknown name is a bad argument, whereas the abstract type below is known but cannot be
    // built, hence the different exception types.
    EXPECT_THROW(registry.Create("Tests.Missing", *object), std::invalid_argument);

    const ComponentType* part = registry.Find("Tests.Part");
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(part->CanCreate());
    EXPECT_THROW(part->Create(*object), std::logic_error);
}

TEST_F(ComponentRegistryTest, EachNameTypeAndFieldRegistersOnce) {
    class Other : public Behaviour {
      public:
        int value = 0;
    };
    // Each call breaks one rule: a name already taken, a type already registered, an empty name,
    // and a field name used twice within one type.
    EXPECT_THROW(registry.Register<Other>("Tests.Probe"), std::logic_error);
    EXPECT_THROW(registry.Register<Probe>("Tests.ProbeAgain"), std::logic_error);
    EXPECT_THROW(registry.Register<Other>(""), std::logic_error);
    EXPECT_THROW(registry.Register<Other>("Tests.Other")
                     .Field("value", &Other::value)
                     .Field("value", &Other::value),
                 std::logic_error);
}

TEST_F(ComponentRegistryTest, EveryFieldKindReadsAndWritesItsJsonForm) {
    struct Case {
        const char* field;
        const char* json;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it survives only if 64-bit
    // integers never pass through floating point. Similarly 0.1 would come back changed if the
    // double field were narrowed to float, while the values for float members, such as 0.25, are
    // exact in binary.
    const Case cases[] = {
        {"flag", "true"},
        {"count", "-7"},
        {"big", "9007199254740993"},
        {"ratio", "0.25"},
        {"precise", "0.1"},
        {"label", R"("中文 text")"},
        {"v2", "[1.5,-2.0]"},
        {"v3", "[1.0,2.0,3.0]"},
        {"v4", "[1.0,2.0,3.0,4.0]"},
        {"tint", "[0.5,0.25,1.0,0.75]"},
        {"mode", "3"},
        {"icon", R"({"asset":"BagPanel","bundle":"ui/bag"})"},
        {"counts", "[1,2,3]"},
        {"names", R"(["a","b"])"},
        {"flags", "[true,false,true]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Json value = Json::parse(c.json);
        ProbeField(c.field).Set(*probe, value);
        EXPECT_EQ(ProbeField(c.field).Get(*probe), value);
    }
    // The members are also read directly, because a Set and Get that were wrong in matching ways
    // would still pass the round trip.
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->big, 9007199254740993LL);
    EXPECT_EQ(probe->v3, glm::vec3(1, 2, 3));
    EXPECT_EQ(probe->tint, Color(0.5f, 0.25f, 1.0f, 0.75f));
    EXPECT_EQ(probe->mode, Mode::Run);
    EXPECT_EQ(probe->icon, AssetRef::InBundle("ui/bag", "BagPanel"));
    EXPECT_EQ(probe->flags, (std::vector<bool>{true, false, true}));

    // Shorter forms that are accepted: a colour without alpha, a packaged resource, nothing.
    ProbeField("tint").Set(*probe, Json::parse("[1, 0, 0]"));
    // A missing alpha becomes 1, fully opaque.
    EXPECT_EQ(probe->tint, Color(1, 0, 0, 1));
    ProbeField("icon").Set(*probe, Json::parse(R"({"resource":"Loading/Bar"})"));
    EXPECT_EQ(probe->icon, AssetRef::Resource("Loading/Bar"));
    // Null empties the reference, and an empty reference reads back as null, so the two forms stay
    // symmetrical.
    ProbeField("icon").Set(*probe, nullptr);
    EXPECT_TRUE(probe->icon.IsEmpty());
    EXPECT_EQ(ProbeField("icon").Get(*probe), Json(nullptr));
}

TEST_F(ComponentRegistryTest, AValueOfTheWrongKindRaisesFieldErrorAndKeepsTheOldValue) {
    struct Case {
        const char* field;
        const char* json;
        const char* problem;
    };
    // Covers wrong types, fractions, ranges, lengths and incomplete assets. 3000000000 is a whole
    // number but exceeds the int32 maximum of 2147483647. In the counts case element 0 converts
    // and element 1 fails, so the list must not be stored piece by piece. Element numbers in
    // messages start at 0.
    const Case cases[] = {
        {"flag", "1", "expected bool, got number 1"},
        {"count", R"("7")", R"(expected int32, got string "7")"},
        {"count", "1.5", "expected int32, got number 1.5"},
        {"count", "3000000000", "value 3000000000 is out of range for int32"},
        {"mode", "300", "out of range for enum"},
        {"ratio", "[1]", "expected float, got array"},
        {"label", "null", "expected string, got null"},
        {"v3", "[1, 2]", "expected vec3 (an array of 3 numbers), got [1,2]"},
        {"tint", "[1, 2]", "expected color (an array of 3 or 4 numbers)"},
        {"icon", R"({"asset":"BagPanel"})", "expected asset"},
        {"icon", R"({"resource":""})", "expected asset"},
        {"counts", R"([1, "x"])", R"(element 1: expected int32, got string "x")"},
        {"names", "{}", "expected list, got object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        const FieldInfo& field = ProbeField(c.field);
        // Taken anew for each case, to prove below that the failed write left nothing behind.
        Json before = field.Get(*probe);
        try {
            field.Set(*probe, Json::parse(c.json));
            // Reached only if Set returns normally. An exception of any type other than FieldError
            // is not caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const FieldError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.problem));
        }
        EXPECT_EQ(field.Get(*probe), before);
    }
}

TEST_F(ComponentRegistryTest, APropertyGoesThroughItsSetter) {
    ProbeField("speed").Set(*probe, 2.5);
    // Checked before Get, so the one call comes from Set. The value 2.5 is exact in a float, which
    // allows the equality checks that follow.
    EXPECT_EQ(probe->speedSets, 1);
    EXPECT_EQ(probe->Speed(), 2.5f);
    EXPECT_EQ(ProbeField("speed").Get(*probe), Json(2.5));
    EXPECT_EQ(ProbeField("speed").Kind(), FieldKind::Float);
}

// The kind follows from the member's C++ type: handles to SceneObject and Transform have kinds of
// their own, and a handle to Probe counts as a component reference. A list reports List, gives its
// content through ElementKind, and holds references if its elements do. An AssetRef names an asset
// and is not such a reference.
TEST_F(ComponentRegistryTest, FieldsDescribeTheirKinds) {
    const ComponentType& holder = *registry.Find("Tests.Holder");
    EXPECT_EQ(holder.FindField("target")->Kind(), FieldKind::ObjectRef);
    EXPECT_EQ(holder.FindField("anchor")->Kind(), FieldKind::TransformRef);
    EXPECT_EQ(holder.FindField("probe")->Kind(), FieldKind::ComponentRef);
    EXPECT_EQ(holder.FindField("targets")->Kind(), FieldKind::List);
    EXPECT_EQ(holder.FindField("targets")->ElementKind(), FieldKind::ObjectRef);
    EXPECT_TRUE(holder.FindField("targets")->HoldsReferences());
    EXPECT_TRUE(holder.FindField("probe")->HoldsReferences());
    EXPECT_FALSE(ProbeField("counts").HoldsReferences());
    EXPECT_FALSE(ProbeField("icon").HoldsReferences());
    EXPECT_EQ(ProbeField("icon").Kind(), FieldKind::AssetName);
    EXPECT_EQ(ProbeField("mode").Kind(), FieldKind::Enum);
    EXPECT_EQ(holder.FindField("nothing"), nullptr);
}

TEST_F(ComponentRegistryTest, ReferencesCannotBeNamedOutsideAFile) {
    auto holder = object->AddComponent<Holder>().Lock();
    const FieldInfo& target = *registry.Find("Tests.Holder")->FindField("target");
    // An empty handle can be read, as null. Once it points at something, reading throws, because
    // the field alone has no way to name the object.
    EXPECT_EQ(target.Get(*holder), Json(nullptr));
    holder->target = object;
    EXPECT_THROW(target.Get(*holder), FieldError);
    EXPECT_THROW(target.Set(*holder, Json::parse(R"({"ref":"Object"})")), FieldError);
    // The refused write must leave the old target in place; writing null is what clears it.
    EXPECT_EQ(holder->target, Handle<SceneObject>(object));
    target.Set(*holder, nullptr);
    EXPECT_FALSE(holder->target);
}

// The value 1 would suit the field, so the refusal concerns the component. Applying a Probe member
// to a Holder would touch memory that is not a Probe, hence the check on reads as well as writes.
TEST_F(ComponentRegistryTest, AFieldRefusesAComponentOfAnotherType) {
    auto holder = object->AddComponent<Holder>().Lock();
    EXPECT_THROW(ProbeField("count").Set(*holder, 1), std::invalid_argument);
    EXPECT_THROW(ProbeField("count").Get(*holder), std::invalid_argument);
}

TEST_F(ComponentRegistryTest, RemapPointsReferencesIntoTheClonedTreeAtTheCopies) {
    auto original = SceneObject::CreateDetached("Original");
    auto originalProbe = original->AddComponent<Probe>().Lock();
    auto copy = SceneObject::CreateDetached("Copy");
    auto copyProbe = copy->AddComponent<Probe>().Lock();
    auto outside = SceneObject::CreateDetached("Outside");

    auto holder = object->AddComponent<Holder>().Lock();
    holder->target = original;
    holder->anchor = Handle<Transform>::FromRaw(&outside->GetTransform());
    holder->probe = originalProbe;
    // One target that has a copy, one that has none, and an empty handle.
    holder->targets = {original, outside, {}};

    CloneMap map;
    // The object and its component are separate entries. The outside object is left out on
    // purpose, so references to it must stay as they are.
    map.Add(*original, copy);
    map.Add(*originalProbe, copyProbe);
    registry.Find("Tests.Holder")->RemapReferences(*holder, map);

    EXPECT_EQ(holder->target, Handle<SceneObject>(copy));
    EXPECT_EQ(holder->anchor.Get(), &outside->GetTransform());
    EXPECT_EQ(holder->probe, Handle<Probe>(copyProbe));
    // Remapping works in place and keeps the list's length and order, including the empty handle
    // at the end.
    ASSERT_EQ(holder->targets.size(), 3u);
    EXPECT_EQ(holder->targets[0], Handle<SceneObject>(copy));
    EXPECT_EQ(holder->targets[1], Handle<SceneObject>(outside));
    EXPECT_FALSE(holder->targets[2]);
}

}  // namespace
}  // namespace zindle
