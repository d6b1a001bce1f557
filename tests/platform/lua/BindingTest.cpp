/*
 * Checks the layer that exposes C++ classes, functions and values to Lua scripts. The fixture
 * registers a few small types with a ScriptHost, places two live objects in script globals, and
 * the tests run short pieces of Lua and compare the results, the native state or the exact error
 * text. Two kinds of object are covered: those derived from Object, which scripts refer to without
 * keeping them alive and which turn into nil when destroyed, and plain ones held by shared
 * pointers. Later tests register more members on a host that is already in use.
 */
#include "platform/lua/Binding.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/lua/ScriptHost.h"

namespace zindle::lua {
namespace {

// A small engine object, destroyable from the test.
class Thing : public Object {
  public:
    // Marks the object as destroyed while its memory stays valid, so a test can still read the
    // fields through its own pointer.
    void Kill() { MarkDestroyed(); }
    // Both fields change on every call, so untouched values prove that a refused call never got
    // here.
    void Hit(std::int64_t damage) {
        hp -= damage;
        ++hits;
    }
    std::int64_t GetHp() const { return hp; }
    // Two overloads with the same number of arguments, told apart by type alone. The fixture adds
    // a third that takes one number.
    int Add(int a, int b) { return a + b; }
    std::string Add(const std::string& a, const std::string& b) { return a + b; }
    void Jam() { throw std::runtime_error("cannon jammed"); }
    bool Same(Thing& other) const { return &other == this; }
    // An empty handle stands for nil from the script, and the answer is then the object itself.
    Handle<Thing> Or(Handle<Thing> other) { return other ? other : Handle<Thing>::FromRaw(this); }

    std::int64_t hp = 1000;
    int hits = 0;
    float speed = 1.0f;
    std::string label;
};

// Registered without a constructor, so that calling the class from a script can be tested as an
// error.
class Boss : public Thing {
  public:
    int phase = 1;
};

// Plain native objects, held by shared pointers.
struct Shape {
    virtual ~Shape() = default;
    virtual std::string Kind() const { return "shape"; }
    int sides = 0;
};
// Both constructors set the inherited side count, so reading sides on a square gives 4 where a
// bare shape has 0.
struct Square : Shape {
    Square() { sides = 4; }
    explicit Square(int size) : size(size) { sides = 4; }
    std::string Kind() const override { return "square"; }
    int size = 1;
};

class BindingTest : public ::testing::Test {
  protected:
    // Overloads share one name and are added one after another; the casts pick which C++ overload
    // is meant. The Label setter puts angle brackets around its value, so a test can see that the
    // setter ran and the field was not written directly.
    BindingTest() {
        host.Module(kFrameworkModule)
            .Class<Thing>("Thing")
            .Constructor<>()
            .Method("Hit", &Thing::Hit)
            .Method("GetHp", &Thing::GetHp)
            .Method("Add", static_cast<int (Thing::*)(int, int)>(&Thing::Add))
            .Method("Add",
                    static_cast<std::string (Thing::*)(const std::string&, const std::string&)>(
                        &Thing::Add))
            .Method("Add", [](Thing&, double a) { return a * 2; })
            .Method("Jam", &Thing::Jam)
            .Method("Same", &Thing::Same)
            .Method("Or", &Thing::Or)
            .Property("speed", &Thing::speed)
            .ReadOnly("hits", &Thing::hits)
            .Property(
                "Label", [](const Thing& t) { return t.label; },
                [](Thing& t, const std::string& v) { t.label = "<" + v + ">"; })
            .StaticMethod("Twice", [](std::int64_t v) { return v * 2; })
            .StaticMethod("Pick", [](int) { return "int"; })
            .StaticMethod("Pick", [](float) { return "float"; })
            .StaticMethod("Pick", [](const std::string&) { return "string"; })
            .StaticMethod("Pick", [](Thing*) { return "thing"; })
            .StaticProperty("Limit", &limit)
            .StaticReadOnly("Version", [] { return 3; })
            .Constant("MaxHp", 100)
            .RawMethod("Count", [](CallArgs& args) {
                // Each Return adds one result, so the script receives two values: the argument
                // count and the hits of self.
                args.Return(args.Count());
                args.Return(args.Self<Thing>().hits);
            });
        // The base is registered first here; the derived class sees its members either way.
        host.Module(kFrameworkModule)
            .Class<Boss>("Boss")
            .Base<Thing>()
            .Property("phase", &Boss::phase);
        // Classes in the global module are reached by their bare name, as in Square(3), while
        // those of the framework module are written Quellan.Thing.
        host.Module(kGlobalModule)
            .Class<Shape>("Shape")
            .Method("Kind", &Shape::Kind)
            .Property("sides", &Shape::sides);
        host.Module(kGlobalModule)
            .Class<Square>("Square")
            .Base<Shape>()
            .Constructor<>()
            .Constructor<int>()
            .Property("size", &Square::size)
            .StaticMethod("Area", [](const Square& s) { return s.size * s.size; })
            .StaticMethod("KindOf",
                          [](std::shared_ptr<Shape> s) { return s ? s->Kind() : "none"; });
        host.Module(kTweenModule)
            .Enum("Ease", {{"Linear", 0}, {"OutQuad", 5}})
            .Function("Scale", [](double v, double by) { return v * by; })
            .Value("Name", "tweens");

        // The fixture's shared pointers own both objects. The script globals do not keep them
        // alive, which the tests for destroyed and freed objects depend on.
        thing = std::make_shared<Thing>();
        boss = std::make_shared<Boss>();
        host.SetGlobal("thing", ScriptValue::FromShared(thing));
        host.SetGlobal("boss", ScriptValue::FromShared(boss));
    }

    // Gives the first result, or an empty value if the code returns nothing. The chunk name passed
    // here is the one that error messages show in front of the line number.
    ScriptValue Eval(const std::string& code) {
        auto results = host.DoString(code, "Logic/Game");
        return results.empty() ? ScriptValue() : results[0];
    }

    // Gives the message of a ScriptError. Code that runs without one yields "no error", which then
    // fails the comparison with the expected text.
    std::string ErrorOf(const std::string& code) {
        try {
            host.DoString(code, "Logic/Game");
        } catch (const ScriptError& error) {
            return error.what();
        }
        return "no error";
    }

    // Declared before the host because a static property points at it; members are destroyed in
    // reverse order, so the host goes first.
    int limit = 5;
    ScriptHost host;
    std::shared_ptr<Thing> thing;
    std::shared_ptr<Boss> boss;
};

TEST_F(BindingTest, MethodsAndPropertiesReachTheNativeObject) {
    // 9007199254740993 is 2^53 + 1, the first whole number a double can't hold. Passed through a
    // double it would arrive as 9007199254740992, and the hp below would be off by one.
    Eval("thing:Hit(9007199254740993) thing.speed = 2.5 thing.Label = 'x'");
    EXPECT_EQ(thing->hp, 1000 - 9007199254740993);
    EXPECT_EQ(thing->hits, 1);
    EXPECT_FLOAT_EQ(thing->speed, 2.5f);
    EXPECT_EQ(thing->label, "<x>");
    EXPECT_EQ(Eval("return thing:GetHp()").AsInteger(), 1000 - 9007199254740993);
    EXPECT_EQ(Eval("return thing.hits").AsInteger(), 1);
    EXPECT_EQ(Eval("return thing.Label").AsString(), "<x>");
    // Reading an unknown member gives nil, whereas assigning to one raises an error.
    EXPECT_TRUE(Eval("return thing.NoSuchMember == nil").AsBool());
    // Called on the host directly because Eval keeps the first result only. The count is 3: the
    // trailing nil is an argument, self is not.
    auto counted = host.DoString("return thing:Count(1, 'a', nil)");
    EXPECT_EQ(counted[0].AsInteger(), 3);
    EXPECT_EQ(counted[1].AsInteger(), 1);
}

TEST_F(BindingTest, StaticMembersModulesAndEnumsAreReachable) {
    EXPECT_EQ(Eval("return Quellan.Thing.Twice(21)").AsInteger(), 42);
    EXPECT_EQ(Eval("return Quellan.Thing.Version").AsInteger(), 3);
    EXPECT_EQ(Eval("return Quellan.Thing.MaxHp").AsInteger(), 100);
    // Reads 5 and writes 6 through the pointer given at registration, so the fixture's own field
    // changes.
    Eval("Quellan.Thing.Limit = Quellan.Thing.Limit + 1");
    EXPECT_EQ(limit, 6);
    EXPECT_EQ(Eval("return ZindleTween.Ease.OutQuad").AsInteger(), 5);
    EXPECT_EQ(Eval("return ZindleTween.Scale(2, 1.5)").AsNumber(), 3.0);
    EXPECT_EQ(Eval("return ZindleTween.Name").AsString(), "tweens");
    EXPECT_EQ(Eval("return tostring(Quellan.Thing)").AsString(), "class Quellan.Thing");
    EXPECT_EQ(host.Bindings().FindByName("Quellan.Boss")->Base()->name, "Thing");
}

TEST_F(BindingTest, OverloadsAreChosenByCountAndKind) {
    struct Case {
        const char* code;
        ScriptValue expected;
    };
    // Add with one argument fits the doubling overload alone, so the integer 2 gives 4.0. Pick
    // tells Lua's integers from its floats: 3 takes the int overload and 3.0 the float one,
    // although the two are equal as numbers. A Boss is accepted where a Thing pointer is wanted.
    const Case cases[] = {
        {"return thing:Add(1, 2)", ScriptValue(3)},
        {"return thing:Add('a', 'b')", ScriptValue("ab")},
        {"return thing:Add(1.5)", ScriptValue(3.0)},
        {"return thing:Add(2)", ScriptValue(4.0)},
        {"return Quellan.Thing.Pick(3)", ScriptValue("int")},
        {"return Quellan.Thing.Pick(3.0)", ScriptValue("float")},
        {"return Quellan.Thing.Pick(3.5)", ScriptValue("float")},
        {"return Quellan.Thing.Pick('3')", ScriptValue("string")},
        {"return Quellan.Thing.Pick(boss)", ScriptValue("thing")},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.code), c.expected) << c.code;
}

TEST_F(BindingTest, MisuseRaisesTheHostsErrorsNamingScriptAndLineAndChangesNothing) {
    struct Case {
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"thing.hits = 5", "Logic/Game:1: property Thing.hits is read-only"},
        {"\nQuellan.Thing.Version = 4", "Logic/Game:2: property Thing.Version is read-only"},
        {"thing:Hit('lots')",
         "Logic/Game:1: invalid arguments to method: Thing.Hit: argument #1 expected long, got "
         "string"},
        {"thing:Hit()",
         "Logic/Game:1: invalid arguments to method: Thing.Hit: expected 1 argument, got 0"},
        {"thing:Add(1, 2, 3)",
         "Logic/Game:1: invalid arguments to method: Thing.Add: expected 1 or 2 arguments, got 3"},
        {"thing:Add(true, 1)",
         "Logic/Game:1: invalid arguments to method: Thing.Add: no overload takes (boolean, "
         "integer); candidates: (int, int), (string, string)"},
        {"thing:Same(shapes)",
         "Logic/Game:1: invalid arguments to method: Thing.Same: argument #1 expected Thing, got "
         "nil"},
        {"thing.Hit(5)",
         "Logic/Game:1: invalid arguments to method: Thing.Hit: self expected Thing, got integer "
         "(call it with ':')"},
        {"thing.speed = 'fast'",
         "Logic/Game:1: invalid value for property Thing.speed: expected float, got string"},
        {"thing.nope = 1", "Logic/Game:1: member Thing.nope does not exist"},
        {"thing.Hit = print", "Logic/Game:1: method Thing.Hit cannot be assigned"},
        {"Quellan.Boss(1)", "Logic/Game:1: class Quellan.Boss has no constructor"},
        {"thing:Jam()", "Logic/Game:1: cannon jammed"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.code), c.message) << c.code;
    // Arguments are checked before the native method runs, so none of the failed Hit calls took
    // effect.
    EXPECT_EQ(thing->hits, 0);
    EXPECT_EQ(thing->hp, 1000);
    EXPECT_FLOAT_EQ(thing->speed, 1.0f);
    // A raised error must not leave values behind on the Lua stack, where they would pile up from
    // call to call.
    EXPECT_EQ(host.StackDepth(), 0);
}

TEST_F(BindingTest, DestroyedAndMissingObjectsFailAsNilIndexEverywhere) {
    // A second global for the same object, made by the script before the object is destroyed.
    Eval("kept = thing");
    thing->Kill();
    struct Case {
        const char* code;
        const char* message;
    };
    // The last case takes the method from the class and calls it as a plain function, so no lookup
    // on the dead object happens first. The call itself has to notice.
    const Case cases[] = {
        {"return kept.hits", "Logic/Game:1: attempt to index hits on a nil value"},
        {"kept:Hit(1)", "Logic/Game:1: attempt to index Hit on a nil value"},
        {"kept.speed = 2", "Logic/Game:1: attempt to index speed on a nil value"},
        {"local f = Quellan.Thing.Hit f(kept, 1)",
         "Logic/Game:1: attempt to index Hit on a nil value"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.code), c.message) << c.code;
    EXPECT_EQ(thing->hits, 0);
    EXPECT_TRUE(Eval("return IsNull(kept) and IsNull(nil) and not IsNull(boss)").AsBool());
    // On the native side too, a destroyed object comes back as nil and not as an object value.
    EXPECT_TRUE(host.GetGlobal("kept").IsNil());
    EXPECT_EQ(Eval("return tostring(kept)").AsString(), "nil (destroyed Thing)");

    // Freed rather than destroyed: the same.
    Eval("bossRef = boss");
    // The fixture held the last owning reference, so this frees the object while the script still
    // has bossRef.
    boss.reset();
    EXPECT_EQ(ErrorOf("return bossRef.phase"),
              "Logic/Game:1: attempt to index phase on a nil value");
}

// What a script author gets wrong first. The runtime names the value that was nil; the host only
// rewrites what the runtime cannot know, a bound object that is gone.
TEST_F(BindingTest, CommonMistakesKeepTheRuntimesNamesForWhatWasNil) {
    Eval("Hello = {} kept = thing");
    thing->Kill();
    struct Case {
        const char* code;
        const char* message;
    };
    // The words in brackets are Lua's own and name the kind of variable: field, global, method,
    // local or upvalue. A missing member of a bound object, as in boss:Open(), reads as nil and so
    // gets the same wording as a plain table.
    const Case cases[] = {
        {"Hello.missing.call()", "Logic/Game:1: attempt to index a nil value (field 'missing')"},
        {"Hello.missing.x = 1", "Logic/Game:1: attempt to index a nil value (field 'missing')"},
        {"Nobody.call()", "Logic/Game:1: attempt to index a nil value (global 'Nobody')"},
        {"Nobody.x = 1", "Logic/Game:1: attempt to index a nil value (global 'Nobody')"},
        {"Go()", "Logic/Game:1: attempt to call a nil value (global 'Go')"},
        {"Hello.Open()", "Logic/Game:1: attempt to call a nil value (field 'Open')"},
        {"Hello:Open()", "Logic/Game:1: attempt to call a nil value (method 'Open')"},
        {"boss:Open()", "Logic/Game:1: attempt to call a nil value (method 'Open')"},
        {"local fish = nil\nreturn fish.FishNum",
         "Logic/Game:2: attempt to index a nil value (local 'fish')"},
        {"local fish\nlocal function f() return fish.FishNum end\nreturn f()",
         "Logic/Game:2: attempt to index a nil value (upvalue 'fish')"},
        {"return Hello.count + 1",
         "Logic/Game:1: attempt to perform arithmetic on a nil value (field 'count')"},
        {"return Quellan.Nothing.Make()",
         "Logic/Game:1: attempt to index a nil value (field 'Nothing')"},
        // A bound object that was destroyed is a value, not nil, to the runtime.
        {"return kept.hits", "Logic/Game:1: attempt to index hits on a nil value"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.code), c.message) << c.code;
}

TEST_F(BindingTest, OneProxyPerObjectKeepsIdentityAndEquality) {
    // The same object handed over a second time, now by handle. It has to arrive as the proxy the
    // script already holds, since rawequal compares identity and ignores any equality metamethod.
    host.SetGlobal("again", ScriptValue::FromHandle(Handle<Thing>(thing)));
    EXPECT_TRUE(
        Eval("return rawequal(thing, again) and thing == again and thing ~= boss").AsBool());
    EXPECT_TRUE(Eval("return thing:Same(again)").AsBool());
    // Or(nil) returns the object itself and Or(boss) its argument, so returned handles lead to the
    // existing proxies as well.
    EXPECT_TRUE(Eval("return thing:Or(nil) == thing and thing:Or(boss) == boss").AsBool());
    ScriptValue back = host.GetGlobal("thing");
    EXPECT_EQ(back.As<Handle<Thing>>().Get(), thing.get());
    EXPECT_EQ(back.As<Thing*>(), thing.get());
}

TEST_F(BindingTest, DerivedClassesSeeBaseMembersAndFitBaseParameters) {
    Eval("boss:Hit(10) boss.phase = 2");
    EXPECT_EQ(boss->hp, 990);
    EXPECT_EQ(boss->phase, 2);
    // The result is false, but getting a result at all shows that a Boss was accepted for the
    // Thing parameter.
    EXPECT_TRUE(Eval("return thing:Same(boss) == false").AsBool());
    // Handed over as its base type, the object still shows its own class.
    auto asBase = std::make_shared<Boss>();
    // The handle's static type is Thing, yet phase is registered on Boss alone. Reading it works
    // only if the object's real class is looked up.
    host.SetGlobal("asBase", ScriptValue::FromHandle(Handle<Thing>(asBase)));
    EXPECT_EQ(Eval("return asBase.phase").AsInteger(), 1);
}

TEST_F(BindingTest, ScriptConstructedObjectsLiveAsLongAsTheirProxy) {
    // Calling the class and calling its New both construct an object, and the two results must be
    // different ones.
    auto made = host.DoString(
        "local t = Quellan.Thing() t:Hit(1) local u = Quellan.Thing.New() "
        "return t, t.hits, u ~= t");
    ASSERT_EQ(made[0].GetKind(), ScriptValue::Kind::Object);
    EXPECT_EQ(made[1].AsInteger(), 1);
    EXPECT_TRUE(made[2].AsBool());
    Handle<Thing> handle = made[0].As<Handle<Thing>>();
    // Drops the values the host handed out. The script's locals ended with the chunk, so the proxy
    // is now garbage, but the object lives on until the collector runs.
    made.clear();
    EXPECT_TRUE(handle);  // the proxy still owns it
    host.Collect();
    EXPECT_FALSE(handle);  // nothing refers to the proxy any more
}

TEST_F(BindingTest, PlainObjectsAreKeptAliveAndCastToTheirBases) {
    // Square(3) picks the constructor with a size, hence the area of 3 * 3 = 9. Kind and sides are
    // registered on Shape and reached through the base. A nil passed for a shared pointer arrives
    // as a null one, which KindOf answers with "none".
    auto results = host.DoString(
        "local s = Square(3) return s, s:Kind(), s.sides, Square.Area(s), Square.KindOf(s), "
        "Square.KindOf(nil)");
    EXPECT_EQ(results[1].AsString(), "square");
    EXPECT_EQ(results[2].AsInteger(), 4);
    EXPECT_EQ(results[3].AsInteger(), 9);
    EXPECT_EQ(results[4].AsString(), "square");
    EXPECT_EQ(results[5].AsString(), "none");
    // The value holds a Square and is asked for its base type; the virtual Kind shows that it is
    // still the same object.
    std::shared_ptr<Shape> shape = results[0].As<std::shared_ptr<Shape>>();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Kind(), "square");

    auto native = std::make_shared<Square>(5);
    host.SetGlobal("native", ScriptValue::FromShared(native));
    // The script writes to the object that the test holds, not to a copy.
    Eval("native.size = 6");
    EXPECT_EQ(native->size, 6);
    EXPECT_TRUE(
        Eval("return native == native and rawequal(native, (function() return native end)())")
            .AsBool());
}

TEST_F(BindingTest, ClassesCanBeExtendedButNotRebound) {
    // Registering the same type under the same name again opens the existing class and adds to it,
    // so thing, created earlier, gains Heal.
    host.Module(kFrameworkModule).Class<Thing>("Thing").Method("Heal", [](Thing& t, int v) {
        t.hp += v;
    });
    Eval("thing:Heal(5)");
    EXPECT_EQ(thing->hp, 1005);
    // A name stays tied to one type and a type to one name: first another type claims a taken
    // name, then a known type asks for a second name.
    EXPECT_THROW(host.Module(kFrameworkModule).Class<Boss>("Thing"), std::logic_error);
    EXPECT_THROW(host.Module(kGlobalModule).Class<Thing>("Other"), std::logic_error);
}

TEST_F(BindingTest, MembersRegisteredAfterALookupAreFound) {
    // These reads come before the registrations below, so a remembered result, either the found
    // speed or the missing Rally, would show up later as a stale answer.
    EXPECT_EQ(Eval("return boss.speed").AsNumber(), 1.0);
    EXPECT_TRUE(Eval("return boss.Rally").IsNil());
    host.Module(kFrameworkModule).Class<Thing>("Thing").Method("Rally", [](Thing&) { return 7; });
    // A member of the derived class now hides the base's one it found before.
    host.Module(kFrameworkModule).Class<Boss>("Boss").ReadOnly("speed", [](const Boss&) {
        return 9.5;
    });
    EXPECT_EQ(Eval("return boss:Rally()").AsInteger(), 7);
    EXPECT_EQ(Eval("return boss.speed").AsNumber(), 9.5);
    // The new speed belongs to Boss, so a plain Thing still reads its own field.
    EXPECT_EQ(Eval("return thing.speed").AsNumber(), 1.0);
}

}  // namespace
}  // namespace zindle::lua
