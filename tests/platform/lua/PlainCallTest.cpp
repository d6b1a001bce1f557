// Methods on plain values take a shorter way than other calls; what scripts see must not differ.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/lua/Binding.h"
#include "platform/lua/ScriptHost.h"
#include "platform/lua/ValueTypes.h"

namespace zindle::lua {
namespace {

// Run is 5 rather than 1, so a script's g:Pick(5) has to arrive by value, not by position in the
// enum.
enum class Mode { Idle = 0, Run = 5 };

// Receiver for the call tests. Its methods cover the parameter kinds under test (wide and narrow
// integers, float, bool, enum), and its fields keep what arrived, so a test can check the stored
// value as well as the returned one.
class Gauge : public Object {
  public:
    void Set(std::int64_t v) { value = v; }
    void SetLevel(int v) { level = v; }
    double Scale(float by) const { return static_cast<double>(value) * by; }
    // Returns the opposite of what it stores, so the result alone tells how the argument arrived:
    // nil read as false gives true.
    bool Toggle(bool on) {
        flag = on;
        return !on;
    }
    Mode Pick(Mode m) {
        mode = m;
        return m;
    }
    // Three integer types of different range in one call: 200 is too large for b and -1 is out of
    // range for c, though both would fit a.
    int Sum(int a, std::int8_t b, unsigned c) const { return a + b + static_cast<int>(c); }
    // Runs code that may free the gauge itself, then goes on with it.
    void Burn(std::int64_t v) {
        // The callback may drop the last owner. The two writes below touch members, so the caller
        // has to keep the gauge alive until Burn returns.
        if (onBurn) onBurn();
        value -= v;
        burned = true;
    }

    std::int64_t value = 0;
    int level = 0;
    bool flag = true;
    Mode mode = Mode::Idle;
    bool burned = false;
    std::function<void()> onBurn;
};

class PlainCallTest : public ::testing::Test {
  protected:
    // The members declared below are already built when this body runs, so host and both gauges
    // can be used here. The class is registered before the globals hand its objects to scripts.
    PlainCallTest() {
        host.Module(kGlobalModule)
            .Class<Gauge>("Gauge")
            .Method("Set", &Gauge::Set)
            .Method("SetLevel", &Gauge::SetLevel)
            .Method("Scale", &Gauge::Scale)
            .Method("Toggle", &Gauge::Toggle)
            .Method("Pick", &Gauge::Pick)
            .Method("Sum", &Gauge::Sum)
            .Method("Burn", &Gauge::Burn)
            .Property("value", &Gauge::value)
            .ReadOnly("level", &Gauge::level)
            .ReadOnly("flag", &Gauge::flag);
        host.SetGlobal("g", ScriptValue::FromShared(gauge));
        host.SetGlobal("other", ScriptValue::FromShared(other));
    }

    // Gives back only the first result, or a default ScriptValue when the code returns nothing.
    // The chunk name passed here is what puts "Logic/Gauge:1:" in front of error messages.
    ScriptValue Eval(const std::string& code) {
        auto results = host.DoString(code, "Logic/Gauge");
        return results.empty() ? ScriptValue() : results[0];
    }

    // Returns the message of the ScriptError, or "no error" when the code runs through, so a call
    // wrongly accepted shows up as a plain text mismatch. Other exception types pass through and
    // fail the test.
    std::string ErrorOf(const std::string& code) {
        try {
            host.DoString(code, "Logic/Gauge");
        } catch (const ScriptError& error) {
            return error.what();
        }
        return "no error";
    }

    ScriptHost host;
    // The fixture holds the owning pointer. The script's global g does not keep the gauge alive,
    // which the test that resets this pointer during a call relies on.
    std::shared_ptr<Gauge> gauge = std::make_shared<Gauge>();
    std::shared_ptr<Gauge> other = std::make_shared<Gauge>();
};

TEST_F(PlainCallTest, ArgumentsConvertAndResultsComeBackAsTheGeneralCallsDo) {
    struct Case {
        const char* code;
        ScriptValue expected;
    };
    // The cases share one gauge and run in order, so each that reads value or level sets it first.
    // -9007199254740993 is -(2^53 + 1), which a double cannot hold: a detour through floating
    // point would come back as -9007199254740992.
    const Case cases[] = {
        {"g:Set(7) return g.value", ScriptValue(7)},
        {"g:Set(-9007199254740993) return g.value", ScriptValue(-9007199254740993)},
        // Numbers reach integer parameters converted, fractions cut off.
        {"g:Set(2.0) return g.value", ScriptValue(2)},
        {"g:Set(2.75) return g.value", ScriptValue(2)},
        {"g:SetLevel(-3) return g.level", ScriptValue(-3)},
        {"g:Set(4) return g:Scale(3)", ScriptValue(12.0)},
        {"g:Set(4) return g:Scale(0.5)", ScriptValue(2.0)},
        {"g:Set(4) return math.type(g:Scale(1))", ScriptValue("float")},
        // nil fits a bool parameter as false.
        {"return g:Toggle(nil), g.flag", ScriptValue(true)},
        {"g:Toggle(true) return g.flag", ScriptValue(true)},
        {"return g:Pick(5)", ScriptValue(5)},
        {"return math.type(g:Sum(1, -2, 3))", ScriptValue("integer")},
        {"return g:Sum(1, -2, 3)", ScriptValue(2)},
    };
    for (const auto& c : cases) EXPECT_EQ(Eval(c.code), c.expected) << c.code;
    // Pick(5) returned 5 above; this checks that the enum was also stored on the C++ side.
    EXPECT_EQ(gauge->mode, Mode::Run);
    EXPECT_EQ(host.StackDepth(), 0);
}

TEST_F(PlainCallTest, ArgumentsThatDoNotFitGetTheGeneralMessages) {
    struct Case {
        const char* code;
        const char* message;
    };
    // Numbers that are integers but out of range are reported as "got integer": 1099511627776 is
    // 2^40, too big for int, and 200 is above the 127 an int8 can hold. 1/0 is a float with no
    // integer value, hence "got number". In g.Set(5) the 5 lands in the receiver's place, so the
    // message speaks of self.
    const Case cases[] = {
        {"g:Set('2')",
         "Logic/Gauge:1: invalid arguments to method: Gauge.Set: argument #1 expected long, got "
         "string"},
        {"g:SetLevel(1099511627776)",
         "Logic/Gauge:1: invalid arguments to method: Gauge.SetLevel: argument #1 expected int, "
         "got integer"},
        {"g:Sum(1, 200, 3)",
         "Logic/Gauge:1: invalid arguments to method: Gauge.Sum: argument #2 expected int, got "
         "integer"},
        {"g:Sum(1, 2, -1)",
         "Logic/Gauge:1: invalid arguments to method: Gauge.Sum: argument #3 expected uint, got "
         "integer"},
        {"g:Toggle(1)",
         "Logic/Gauge:1: invalid arguments to method: Gauge.Toggle: argument #1 expected bool, got "
         "integer"},
        {"g:Set(1, 2)",
         "Logic/Gauge:1: invalid arguments to method: Gauge.Set: expected 1 argument, got 2"},
        {"g:Set(1/0)",
         "Logic/Gauge:1: invalid arguments to method: Gauge.Set: argument #1 expected long, got "
         "number"},
        {"g.Set(5)",
         "Logic/Gauge:1: invalid arguments to method: Gauge.Set: self expected Gauge, got integer "
         "(call it with ':')"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.code), c.message) << c.code;
    EXPECT_EQ(gauge->level, 0);
    EXPECT_EQ(host.StackDepth(), 0);
}

TEST_F(PlainCallTest, AReceiverFreedDuringItsCallLivesUntilTheCallEnds) {
    // Watches the gauge without owning it, so it can tell afterwards whether the object is gone.
    Handle<Gauge> handle(gauge);
    gauge->onBurn = [this] { gauge.reset(); };  // the only owner lets go
    // Inside this call onBurn resets the fixture's pointer, then Burn still writes value and
    // burned. The gauge, and the std::function being run, must outlast those steps.
    Eval("g:Burn(3)");
    // Once the call is over nothing may hold the gauge any longer, so a reference kept past the
    // end of the call would fail here.
    EXPECT_FALSE(handle);
    EXPECT_TRUE(Eval("return IsNull(g)").AsBool());
    EXPECT_EQ(ErrorOf("g:Burn(1)"), "Logic/Gauge:1: attempt to index Burn on a nil value");
    // The method is fetched from a live gauge, so no lookup on g takes place. The dead receiver
    // has to be noticed at the call itself, and with the same text as a lookup.
    EXPECT_EQ(ErrorOf("local burn = other.Burn burn(g, 1)"),
              "Logic/Gauge:1: attempt to index Burn on a nil value");
}

TEST_F(PlainCallTest, AMethodLookedUpOnOneReceiverRunsOnTheOneItIsCalledWith) {
    // The lookup goes through g but the receiver is other, so whatever the lookup learned about g
    // must not decide which object is changed.
    Eval("local set = g.Set set(other, 3)");
    EXPECT_EQ(other->value, 3);
    EXPECT_EQ(gauge->value, 0);
    // Userdata that are not proxies are neither receivers nor indexable through the metatable.
    EXPECT_EQ(
        ErrorOf("local set = g.Set set(io.stdout, 3)")
            .rfind("Logic/Gauge:1: invalid arguments to method: Gauge.Set: self expected Gauge", 0),
        0u);
    // Called directly with a foreign userdata, and below with a table, __index has to answer nil
    // instead of raising or reading the value as a proxy.
    EXPECT_TRUE(Eval("return getmetatable(g).__index(io.stdout, 'value') == nil").AsBool());
    EXPECT_TRUE(Eval("return getmetatable(g).__index({}, 'value') == nil").AsBool());
    EXPECT_EQ(host.StackDepth(), 0);
}

// A lookup notes the proxy it checked; once that proxy is collected, a new one may take its
// memory, and the note must not vouch for it.
TEST_F(PlainCallTest, ACollectedReceiverLeavesNoNoteForTheProxyThatTakesItsPlace) {
    // Not related to Gauge, so Gauge.Set must refuse it. Like Gauge it starts with a 64-bit
    // integer, where a wrongly accepted Set would probably write.
    struct Dial : Object {
        std::int64_t turns = 0;
    };
    host.Module(kGlobalModule).Class<Dial>("Dial").Property("turns", &Dial::turns);
    auto dial = std::make_shared<Dial>();
    // Whether a new proxy gets the old one's memory is up to the allocator, so the exchange is
    // tried repeatedly.
    for (int round = 0; round < 20; ++round) {
        auto temp = std::make_shared<Gauge>();
        host.SetGlobal("temp", ScriptValue::FromShared(temp));
        // The global Set keeps the method while its proxy goes away. Two full collections are run
        // because Lua frees an object with a finalizer only in a cycle after the one that
        // finalizes it. The C++ pointer temp still owns the gauge, so only the proxy dies.
        Eval("Set = temp.Set temp = nil collectgarbage() collectgarbage()");
        // Set only after the collection, so that this proxy can take the freed place.
        host.SetGlobal("dial", ScriptValue::FromShared(dial));
        EXPECT_EQ(
            ErrorOf("Set(dial, 3)")
                .rfind(
                    "Logic/Gauge:1: invalid arguments to method: Gauge.Set: self expected Gauge, "
                    "got Dial",
                    0),
            0u);
        // Drops this proxy too, so the next round has to make a new one.
        Eval("dial = nil collectgarbage() collectgarbage()");
    }
    EXPECT_EQ(dial->turns, 0);
}

// Value types and engine objects a getter or method hands back. Each member is bound twice:
// once the short way (a member function, a field, a lambda without captures), once by a lambda
// with a capture, which always goes the general way; scripts must not tell them apart.
class Rig : public Object {
  public:
    Vector3 Offset() const { return offset; }
    Quaternion Turn() const { return turn; }
    // Marks the rig destroyed while its owners keep the memory. Getters can then still return a
    // non-null pointer, which scripts must see as nil.
    void Kill() { MarkDestroyed(); }

    // The numbers here and below are exact in binary, so float values widened to script numbers
    // can be compared with == and summed without rounding.
    Vector3 offset{1.5f, -2.0f, 0.25f};
    Vector2 size{3.0f, 4.5f};
    zindle::Color tint{0.25f, 0.5f, 0.75f, 0.125f};
    Quaternion turn{0.5f, -0.5f, 0.25f, 0.75f};
    std::shared_ptr<Rig> partner;
};

class PlainResultTest : public ::testing::Test {
  protected:
    PlainResultTest() {
        // Captured by the general variants. The (void)general in their bodies merely uses the
        // capture and leaves the result unchanged.
        int general = 0;
        host.Module(kGlobalModule)
            .Class<Rig>("Rig")
            .ReadOnly("offset", &Rig::Offset)
            .ReadOnly("offsetGeneral",
                      [general](const Rig& r) { return (void)general, r.Offset(); })
            .ReadOnly("size", &Rig::size)
            .ReadOnly("sizeGeneral", [general](const Rig& r) { return (void)general, r.size; })
            .ReadOnly("tint", [](const Rig& r) { return r.tint; })
            .ReadOnly("tintGeneral", [general](const Rig& r) { return (void)general, r.tint; })
            .ReadOnly("turn", &Rig::Turn)
            .ReadOnly("turnGeneral", [general](const Rig& r) { return (void)general, r.turn; })
            .Method("Partner", [](const Rig& r) { return r.partner.get(); })
            .Method("PartnerGeneral",
                    [general](const Rig& r) { return (void)general, r.partner.get(); })
            .Method("AsObject", [](Rig& r) -> Object& { return r; })
            .Method("AsObjectGeneral", [general](Rig& r) -> Object& { return (void)general, r; })
            .Method("At",
                    [](Rig& r, int i) -> Rig& {
                        // The exception's text reaches the script as an error with the position in
                        // front: rig:At(3) gives "Logic/Rig:1: no rig at 3".
                        if (i != 0) throw std::out_of_range("no rig at " + std::to_string(i));
                        return r;
                    })
            .Method("AtGeneral", [general](Rig& r, int i) -> Rig& {
                // general is 0, so this is the same test as in At, and both throw the same text.
                if (i != general) throw std::out_of_range("no rig at " + std::to_string(i));
                return r;
            });
        host.SetGlobal("rig", ScriptValue::FromShared(rig));
        // Tables count as the same when they share a metatable and agree field by field; pairs
        // runs over both, so an extra key on either side is found. Anything else must be rawequal,
        // so two proxies pass only if they are one and the same userdata.
        host.DoString(R"(
            function Same(a, b)
                if type(a) ~= type(b) then return false end
                if type(a) ~= 'table' then return rawequal(a, b) end
                if getmetatable(a) ~= getmetatable(b) then return false end
                for k, v in pairs(a) do if b[k] ~= v then return false end end
                for k, v in pairs(b) do if a[k] ~= v then return false end end
                return true
            end)");
    }

    // Builds one comparison of the short and the general member. Same("size") runs Same(rig.size,
    // rig.sizeGeneral), and Same("At", "(0)") runs Same(rig:At(0), rig:AtGeneral(0)).
    bool Same(const std::string& member, const std::string& call = "") {
        std::string fast = "rig" + (call.empty() ? "." + member : ":" + member + call);
        std::string general =
            "rig" + (call.empty() ? "." + member + "General" : ":" + member + "General" + call);
        return host.DoString("return Same(" + fast + ", " + general + ")")[0].AsBool();
    }

    ScriptHost host;
    std::shared_ptr<Rig> rig = std::make_shared<Rig>();
};

TEST_F(PlainResultTest, ValueTypesAndObjectsComeBackAsTheGeneralCallsGiveThem) {
    rig->partner = std::make_shared<Rig>();
    for (const char* property : {"offset", "size", "tint", "turn"}) {
        EXPECT_TRUE(Same(property)) << property;
    }
    // Same only proves that both ways agree; this checks the values themselves. The offset sums to
    // 1.5 - 2.0 + 0.25 = -0.25 and the tint to 0.25 + 0.5 + 0.75 + 0.125 = 1.625.
    auto fields = host.DoString(
        "local o, t, q = rig.offset, rig.tint, rig.turn "
        "return getmetatable(o) == Vector3 and getmetatable(rig.size) == Vector2 and "
        "getmetatable(t) == Color and getmetatable(q) == Quaternion, o.x + o.y + o.z, "
        "t.r + t.g + t.b + t.a, q.x .. ' ' .. q.y .. ' ' .. q.z .. ' ' .. q.w");
    EXPECT_TRUE(fields[0].AsBool());
    EXPECT_EQ(fields[1].AsNumber(), -0.25);
    EXPECT_EQ(fields[2].AsNumber(), 1.625);
    EXPECT_EQ(fields[3].AsString(), "-0.5 0.25 0.75 0.5");  // made as w, x, y, z
    // Each read is a table of its own.
    EXPECT_TRUE(host.DoString("return rawequal(rig.offset, rig.offset)")[0].AsBool() == false);

    // The partner's first proxy is made by the short way, found again by the general one.
    EXPECT_TRUE(Same("Partner", "()"));
    EXPECT_TRUE(host.DoString("return getmetatable(rig:Partner()).__name")[0].AsString() == "Rig");
    // An object returned as its base is seen as its own class, and is its receiver's proxy.
    EXPECT_TRUE(Same("AsObject", "()"));
    EXPECT_TRUE(host.DoString("return rawequal(rig:AsObject(), rig), rig:AsObject().offset.x")[1]
                    .AsNumber() == 1.5);
    EXPECT_TRUE(Same("At", "(0)"));

    // Absent and destroyed objects come back as nil.
    rig->partner->Kill();
    EXPECT_TRUE(Same("Partner", "()"));
    // Same would also pass if both ways gave one stale proxy, so nil is checked separately.
    EXPECT_TRUE(host.DoString("return rig:Partner() == nil")[0].AsBool());
    // Until here the getter returned a pointer to a destroyed rig; from now on it returns a null
    // pointer.
    rig->partner.reset();
    EXPECT_TRUE(Same("Partner", "()"));
    EXPECT_TRUE(host.DoString("return rig:Partner() == nil")[0].AsBool());
    EXPECT_EQ(host.StackDepth(), 0);
}

TEST_F(PlainResultTest, AFailingShortCallRaisesTheGeneralMessage) {
    auto message = [&](const std::string& code) {
        try {
            host.DoString(code, "Logic/Rig");
        } catch (const ScriptError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message("rig:At(3)"), "Logic/Rig:1: no rig at 3");
    EXPECT_EQ(message("rig:At(3)"), message("rig:AtGeneral(3)"));
    // The fixture still owns the rig, so this covers a receiver that is destroyed but not freed.
    rig->Kill();
    EXPECT_EQ(message("return rig.offset"), "Logic/Rig:1: attempt to index offset on a nil value");
    EXPECT_EQ(host.StackDepth(), 0);
}

// Receivers are cast to the member's class by remembered answers per dynamic type; more classes
// than the memory holds, met in turn, must each get dynamic_cast's answer every time.
TEST(ReceiverCastTest, EveryClassGetsDynamicCastsAnswerAsClassesTakeTurns) {
    // Six of the eight objects below are Parts; Stone and Pebble are not. Only Axle and Rod pass
    // as Axle. Failed casts are thus among the answers to be remembered.
    struct Part : Object {};
    struct Gear : Part {};
    struct Cog : Gear {};
    struct Axle : Part {};
    struct Rod : Axle {};
    struct Pin : Part {};
    struct Stone : Object {};
    struct Pebble : Stone {};
    std::vector<std::shared_ptr<Object>> objects = {
        std::make_shared<Gear>(), std::make_shared<Stone>(),  std::make_shared<Cog>(),
        std::make_shared<Axle>(), std::make_shared<Pebble>(), std::make_shared<Rod>(),
        std::make_shared<Pin>(),  std::make_shared<Part>(),
    };
    // Runs of a few classes (answered from memory) and turns through all of them (which push
    // answers out).
    for (std::size_t run : {1u, 2u, 3u, 8u}) {
        for (int round = 0; round < 3; ++round) {
            for (std::size_t i = 0; i < objects.size(); ++i) {
                // Takes run neighbouring classes in turn and moves the window on by one each
                // round. With run 3 and round 1 the indices are 1, 2, 3, 1, 2, 3, 1, 2; with run 8
                // every object comes up once per round.
                Object* object = objects[(i % run + round) % objects.size()].get();
                EXPECT_EQ(detail::CastEngineObject<Part>(object), dynamic_cast<Part*>(object))
                    << typeid(*object).name();
                // A second target class for the same object, so an answer remembered for Part must
                // not be given for Axle.
                EXPECT_EQ(detail::CastEngineObject<Axle>(object), dynamic_cast<Axle*>(object))
                    << typeid(*object).name();
            }
        }
    }
}

// Many classes and members read in turn, so that remembered lookups meet and replace each other.
TEST(MemberLookupTest, EveryKeyFindsItsOwnMemberAmongManyClassesAndMembers) {
    struct Panel : Object {
        int id = 0;
    };
    struct Button : Panel {};
    ScriptHost host;
    auto panels = host.Module(kGlobalModule).Class<Panel>("Panel");
    // Base makes Panel's members reachable through a button, so the same key is looked up on two
    // classes.
    auto buttons = host.Module(kGlobalModule).Class<Button>("Button").Base<Panel>();
    // More methods than a host has slot functions: the last ones are closures.
    constexpr int kMembers = 1200;
    for (int i = 0; i < kMembers; ++i) {
        // Long names too: the runtime keeps those as separate strings of the same text.
        std::string name =
            (i % 7 == 0 ? std::string(48, 'm') : std::string("m")) + std::to_string(i);
        // The value is built from the object's id and the member's number: m5 reads 1005 on the
        // panel and 2005 on the button, while the button's method Bm5 returns -2005.
        panels.ReadOnly(name, [i](const Panel& p) { return p.id * 1000 + i; });
        buttons.Method("B" + name, [i](const Button& b) { return -(b.id * 1000 + i); });
    }
    auto panel = std::make_shared<Panel>();
    panel->id = 1;
    auto button = std::make_shared<Button>();
    button->id = 2;
    host.SetGlobal("panel", ScriptValue::FromShared(panel));
    host.SetGlobal("button", ScriptValue::FromShared(button));
    // The 1199 and 1200 in the script repeat kMembers and must change with it. As 37 and 1200
    // share no factor, each round visits every member once, in strides: round 1 starts with 1, 38,
    // 75. The names are built the same way as in the loop above, including the 48 letters for
    // multiples of 7.
    auto wrong = host.DoString(R"(
        local wrong = 0
        for round = 1, 3 do
            for i = 0, 1199 do
                local k = (i * 37 + round) % 1200
                local name = (k % 7 == 0 and string.rep('m', 48) or 'm') .. k
                if panel[name] ~= 1000 + k then wrong = wrong + 1 end
                if button[name] ~= 2000 + k then wrong = wrong + 1 end
                if button['B' .. name](button) ~= -(2000 + k) then wrong = wrong + 1 end
            end
        end
        return wrong, panel.Bm1 == nil)");
    EXPECT_EQ(wrong[0].AsInteger(), 0);
    // Inheritance works in one direction only: a method bound on Button must not appear on a plain
    // Panel.
    EXPECT_TRUE(wrong[1].AsBool());
}

}  // namespace
}  // namespace zindle::lua
