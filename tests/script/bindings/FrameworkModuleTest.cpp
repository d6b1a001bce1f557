// The framework module "Quellan" on a bare host: Util's helpers, AppConst's read-only and
// writable members, LuaHelper's accessors, the byte buffer, and argument checks that leave the
// native objects as they were.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "assets/ResourceManager.h"
#include "core/AppConst.h"
#include "core/AppFacade.h"
#include "core/DefultObjectManager.h"
#include "core/ManagerName.h"
#include "core/Util.h"
#include "platform/scene/Scene.h"
#include "platform/system/DeploymentSettings.h"
#include "script/TimerManager.h"
#include "script/bindings/BindingFixture.h"
#include "support/ZoneScope.h"

namespace tovrin {
namespace {

using zindle::SceneObject;
using zindle::lua::ScriptValue;

// No managers are registered by the fixture, so a test that needs one adds it itself.
class FrameworkModuleTest : public test::BindingFixture {};

TEST_F(FrameworkModuleTest, UtilHelpers) {
    // Builds Root with the children A and Sibling, and B below A. Child searches downwards from
    // `a`, while Peer searches from its parent, so 'A/B' is a path that starts at Root.
    auto root = SceneObject::Create("Root");
    auto a = SceneObject::Create("A", root);
    SceneObject::Create("B", a);
    SceneObject::Create("Sibling", root);
    scripts.SetGlobal("a", ScriptValue::FromHandle(a));
    struct Case {
        const char* expression;
        ScriptValue expected;
    };
    // Uid keeps what follows the last underscore, or the whole text when there is none. Float
    // rounds to two decimals, 1.006 to 1.01, and is compared with a tolerance because a
    // single-precision value is not exact. 9007199254740993 is 2^53 + 1, which a double cannot
    // hold, so Long must not go through one. Random excludes the upper bound for integers, leaving
    // 4 as the one result for (4, 5), and a single float argument switches it to floats.
    const Case cases[] = {
        {"Quellan.Util.Uid('room_12_345')", ScriptValue("345")},
        {"Quellan.Util.Uid('abc')", ScriptValue("abc")},
        {"math.abs(Quellan.Util.Float(1.006) - 1.01) < 1e-6", ScriptValue(true)},
        {"Quellan.Util.Int('7')", ScriptValue(7)},
        {"math.type(Quellan.Util.Int('7'))", ScriptValue("integer")},
        {"Quellan.Util.Long('9007199254740993')", ScriptValue(9007199254740993LL)},
        {"math.type(Quellan.Util.Random(3, 5))", ScriptValue("integer")},
        {"math.type(Quellan.Util.Random(1.0, 5))", ScriptValue("float")},
        {"Quellan.Util.Random(4, 5)", ScriptValue(4)},
        {"Quellan.Util.Child(a, 'B').name", ScriptValue("B")},
        {"Quellan.Util.Child(a.transform, 'B') == Quellan.Util.Child(a, 'B')", ScriptValue(true)},
        {"Quellan.Util.Child(a, 'Nothing') == nil", ScriptValue(true)},
        {"Quellan.Util.Peer(a.transform, 'Sibling').name", ScriptValue("Sibling")},
        {"Quellan.Util.Peer(a, 'A/B').name", ScriptValue("B")},
        {"Quellan.Util.md5('abc')", ScriptValue("900150983cd24fb0d6963f7d28e17f72")},
        {"Quellan.Util.CheckEnvironment() and Quellan.Util.CheckRuntimeFile() == 0",
         ScriptValue(true)},
        {"Quellan.Util.DataPath", ScriptValue(Util::DataPath())},
        {"Quellan.Util.AppContentPath()", ScriptValue(Util::AppContentPath())},
        // Without a script manager registered there is nothing to call.
        {"Quellan.Util.CallMethod('Game', 'OnInitOK', {}) == nil", ScriptValue(true)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval("return " + std::string(c.expression)), c.expected) << c.expression;
    }
    Eval("Quellan.Util.LogWarning('careful') Quellan.Util.LogError('broken')");
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Warning, "careful"));
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, "broken"));
    // The native clock is read just before the script's, both in milliseconds since the Unix
    // epoch; the tolerance allows one second between the two reads.
    const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    EXPECT_NEAR(static_cast<double>(Eval("return Quellan.Util.GetTime()").AsInteger()),
                static_cast<double>(wallMs), 1000.0);
}

TEST_F(FrameworkModuleTest, ConversionEdges) {
    struct Case {
        const char* expression;
        ScriptValue expected;
    };
    // Int also rounds halves to even: 2.5 goes to 2 and 3.5 to 4. The Long cases are the two ends
    // of the 64-bit range; -2^63 is a power of two and therefore exact as a float, so it converts
    // without loss.
    const Case cases[] = {
        // Two decimals, halves to even: 0.125 is exact, so it goes down.
        {"Quellan.Util.Float(0.125) == Quellan.Util.Float(0.12)", ScriptValue(true)},
        {"math.abs(Quellan.Util.Float(0.125) - 0.12) < 1e-6", ScriptValue(true)},
        {"Quellan.Util.Int(2.5)", ScriptValue(2)},
        {"Quellan.Util.Int(3.5)", ScriptValue(4)},
        {"Quellan.Util.Int(true)", ScriptValue(1)},
        {"Quellan.Util.Long(-2.0^63) == math.mininteger", ScriptValue(true)},
        {"Quellan.Util.Long('9223372036854775807') == math.maxinteger", ScriptValue(true)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval("return " + std::string(c.expression)), c.expected) << c.expression;
    }
    struct Refused {
        const char* call;
        const char* message;
    };
    // 2^31 and 2^63 lie one past the largest 32-bit and 64-bit integers, and '9223372036854775808'
    // is the same limit as text. Numbers with a fraction are rounded, but text must be a whole
    // integer, so '7.5' is refused although 2.5 is not. The message names the kind of value, not
    // the value.
    const Refused refused[] = {
        {"Quellan.Util.Int('seven')",
         "Test:1: invalid arguments to method: Util.Int: cannot convert a string to an integer"},
        {"Quellan.Util.Int('7.5')",
         "Test:1: invalid arguments to method: Util.Int: cannot convert a string to an integer"},
        {"Quellan.Util.Int(nil)",
         "Test:1: invalid arguments to method: Util.Int: cannot convert a nil to an integer"},
        {"Quellan.Util.Int({})",
         "Test:1: invalid arguments to method: Util.Int: cannot convert a table to an integer"},
        {"Quellan.Util.Int(2.0^31)",
         "Test:1: invalid arguments to method: Util.Int: cannot convert a number to an integer"},
        {"Quellan.Util.Long(2.0^63)",
         "Test:1: invalid arguments to method: Util.Long: cannot convert a number to a long "
         "integer"},
        {"Quellan.Util.Long('9223372036854775808')",
         "Test:1: invalid arguments to method: Util.Long: cannot convert a string to a long "
         "integer"},
        {"Quellan.Util.Float('x')",
         "Test:1: invalid arguments to method: Util.Float: cannot convert a string to a float"},
    };
    // The whole text is compared, including the "Test:1:" prefix, so a refusal has to carry the
    // script position as well as class and method.
    for (const auto& r : refused) EXPECT_EQ(ErrorOf(r.call), r.message) << r.call;
}

TEST_F(FrameworkModuleTest, ConvertDateTimeIntSaturatesFarDates) {
    // In this POSIX notation the sign is inverted: "CST-8" is eight hours ahead of UTC. Fixing the
    // zone makes the expected values independent of the machine.
    test::ZoneScope zone("CST-8");
    struct Case {
        const char* time;
        std::int64_t expected;
    };
    // Table fields are local time, so 08:00 on 1 January 1970 is midnight UTC and gives 0, and one
    // day later gives 86400. Plain numbers are accepted too. Results outside 32 bits stop at the
    // nearest end of the range. With the largest year and the smallest month, the year decides,
    // and combining them must not wrap around.
    const Case cases[] = {
        {"{ year = 1970, month = 1, day = 1, hour = 8 }", 0},
        {"{ year = 1970, month = 1, day = 2, hour = 8 }", 86400},
        {"0", 0},
        {"{ year = -5000, month = 1, day = 1 }", -2147483648LL},
        {"{ year = 1e300, month = 1, day = 1 }", 2147483647},
        {"{ year = math.maxinteger, month = math.mininteger, day = 1 }", 2147483647},
        {"math.maxinteger", 2147483647},
        {"math.mininteger", -2147483648LL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(std::string("return Quellan.GameManager.ConvertDateTimeInt(") + c.time + ")")
                      .AsInteger(),
                  c.expected)
            << c.time;
    }
}

TEST_F(FrameworkModuleTest, ClearChildDestroysEveryChildAndIgnoresNothing) {
    auto parent = SceneObject::Create("Parent");
    // The handles are kept on the native side so that each child can be checked after it is gone.
    std::vector<zindle::Handle<SceneObject>> children;
    for (const char* name : {"1", "2", "3"}) children.push_back(SceneObject::Create(name, parent));
    scripts.SetGlobal("parent", ScriptValue::FromHandle(parent));
    // The nil call comes second in the same chunk; if it raised an error, Eval would throw and the
    // test would fail.
    Eval("Quellan.Util.ClearChild(parent.transform) Quellan.Util.ClearChild(nil)");
    // The children disappear with the end of the frame, so they are checked after one has run.
    engine().RunFrames(1);
    for (const auto& child : children) EXPECT_FALSE(child);
    EXPECT_TRUE(parent);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0u);
}

TEST_F(FrameworkModuleTest, ReadOnlyAndWritableAppConstMembers) {
    EXPECT_EQ(Eval("return Quellan.AppConst.AppName .. Quellan.AppConst.ExtName").AsString(),
              "Tovrin.zindle3d");
    // Load looks for config/deployment.json below the folder it is given, so the file has to be in
    // place before Configure is called.
    std::filesystem::create_directories(appData.Path() / "config");
    std::ofstream(appData.Path() / "config/deployment.json")
        << R"({"versionServiceUrl": "http://version.test"})";
    AppConst::Configure(zindle::DeploymentSettings::Load(appData.Path()));
    // The configured service address is the base; "/version/info?" is appended to it.
    EXPECT_EQ(Eval("return Quellan.AppConst.VersionUrl").AsString(),
              "http://version.test/version/info?");
    EXPECT_EQ(Eval("return Quellan.AppConst.FrameworkRoot").AsString(), appData.Str() + "/Tovrin");
    // Copied before the refused assignment, so the comparison below notices a write that went
    // through despite the error.
    const std::string versionUrl = AppConst::VersionUrl();
    EXPECT_EQ(ErrorOf("local c = Quellan.AppConst\nlocal seen = c.VersionUrl\n"
                      "c.VersionUrl = 'http://elsewhere/'"),
              "Test:3: property AppConst.VersionUrl is read-only");
    EXPECT_EQ(AppConst::VersionUrl(), versionUrl);
    EXPECT_EQ(ErrorOf("Quellan.AppConst.AppName = 'Other'"),
              "Test:1: property AppConst.AppName is read-only");
    EXPECT_EQ(Eval("return Quellan.AppConst.AppName").AsString(), "Tovrin");

    // These members are static on the native side, so script and native code share one copy and
    // the values can be read back directly below.
    Eval(
        "local c = Quellan.AppConst c.UpdateMode = true c.WebUrl = 'http://cdn/StreamingAssets/' "
        "c.SocketPort = 8080 c.UserId = 'u1' c.SocketAddress = '10.0.0.1'");
    EXPECT_TRUE(AppConst::UpdateMode);
    EXPECT_EQ(AppConst::WebUrl, "http://cdn/StreamingAssets/");
    EXPECT_EQ(AppConst::SocketPort, 8080);
    EXPECT_EQ(AppConst::UserId, "u1");
    EXPECT_EQ(AppConst::SocketAddress, "10.0.0.1");
}

TEST_F(FrameworkModuleTest, WrongArgumentsNameClassAndMethodAndChangeNothing) {
    auto timer = SceneObject::Create("Timer")->AddComponent<TimerManager>();
    // A known value is set first, so that a refused call which still changed the interval would
    // show up at the end.
    timer->SetInterval(2.0f);
    scripts.SetGlobal("timer", ScriptValue::FromHandle(timer));
    struct Case {
        const char* code;
        const char* message;
    };
    // Covers the different shapes of message: a wrong type with its argument number, a wrong
    // count, a wrong value for a property, and an overloaded method. The last lists its
    // candidates, because no single signature can be blamed.
    const Case cases[] = {
        {"timer:StartTimer('fast')",
         "Test:1: invalid arguments to method: TimerManager.StartTimer: argument #1 expected "
         "float, got string"},
        {"timer:StartTimer(1, 2)",
         "Test:1: invalid arguments to method: TimerManager.StartTimer: expected 1 argument, got "
         "2"},
        {"timer.Interval = 'often'",
         "Test:1: invalid value for property TimerManager.Interval: expected float, got string"},
        {"Quellan.Util.Uid()",
         "Test:1: invalid arguments to method: Util.Uid: expected 1 argument, got 0"},
        {"Quellan.Util.Random(1, 'x')",
         "Test:1: invalid arguments to method: Util.Random: no overload takes (integer, "
         "string); candidates: (float, float), (int, int)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.code), c.message) << c.code;
    EXPECT_FLOAT_EQ(timer->GetInterval(), 2.0f);
    // A valid number still goes through the same property, so the refusals above did not leave it
    // locked.
    Eval("timer.Interval = 0.5");
    EXPECT_FLOAT_EQ(timer->GetInterval(), 0.5f);
}

TEST_F(FrameworkModuleTest, LuaHelperReachesTheRegisteredManagers) {
    // Asked before anything is registered, the accessors give nil and raise no error, which lets
    // scripts test for a manager.
    EXPECT_TRUE(Eval("local H = Quellan.LuaHelper return H.GetResManager() == nil and "
                     "H.GetNetManager() == nil and H.GetDefultObjectManager() == nil")
                    .AsBool());
    // The manager becomes a component of the host object, so its `name` reads as 'GameManager'.
    // The object manager on the next line is not registered with the facade; placing it in the
    // scene is enough for its accessor to find it.
    AppFacade::Instance().AddManager<ResourceManager>(ManagerName::Resource);
    auto roots = SceneObject::Create("Roots")->AddComponent<DefultObjectManager>();
    EXPECT_TRUE(Eval("local H = Quellan.LuaHelper return H.GetResManager().name == 'GameManager' "
                     "and H.GetDefultObjectManager().width == 1080")
                    .AsBool());
    // A known class gives back its full name, an unknown one nil.
    EXPECT_EQ(Eval("return Quellan.LuaHelper.GetType('ZindleEngine.UI.Image')").AsString(),
              "ZindleEngine.UI.Image");
    EXPECT_TRUE(Eval("return Quellan.LuaHelper.GetType('No.Such.Class') == nil").AsBool());

    // Both helpers call the function before they return, so the globals can be read right away.
    // The JSON text is passed on unparsed. 258 is 0x0102, so the short is stored as the bytes 1
    // and 2, and the logged length is 2.
    Eval(
        "Quellan.LuaHelper.OnJsonCallFunc('{\"a\":1}', function(text) json = text end) "
        "local b = Quellan.ByteBuffer() b:WriteShort(258) "
        "Quellan.LuaHelper.OnCallLuaFunc(b, function(bytes) raw = bytes end)");
    EXPECT_EQ(scripts.GetGlobal("json").AsString(), "{\"a\":1}");
    EXPECT_EQ(scripts.GetGlobal("raw").AsString(), std::string("\x01\x02", 2));
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Warning, "OnCallLuaFunc length:>>2"));
}

TEST_F(FrameworkModuleTest, ByteBuffersRoundTripBigEndian) {
    // WriteByte keeps the low eight bits: 300 - 256 = 44, or 0x2c. The first seven bytes are that
    // byte, the short 65535 as ff ff, and the integer -2 as ff ff ff fe, high byte first. The
    // reads have to follow the order of the writes. ReadString and ReadBytes take no length, so it
    // must be stored in the buffer with the data.
    auto results = scripts.DoString(R"(
        local w = Quellan.ByteBuffer()
        w:WriteByte(300) w:WriteShort(65535) w:WriteInt(-2) w:WriteLong(9007199254740993)
        w:WriteFloat(1.5) w:WriteDouble(-0.25) w:WriteString('鱼') w:WriteBytes('\0\1')
        local bytes = w:ToBytes()
        local r = Quellan.ByteBuffer(bytes)
        return bytes:sub(1, 7), r:ReadByte(), r:ReadShort(), r:ReadInt(), r:ReadLong(),
               r:ReadFloat(), r:ReadDouble(), r:ReadString(), r:ReadBytes(), r.Remaining
    )");
    ASSERT_EQ(results.size(), 10u);
    EXPECT_EQ(results[0].AsString(), std::string("\x2c\xff\xff\xff\xff\xff\xfe", 7));
    EXPECT_EQ(results[1].AsInteger(), 44);
    // The short comes back as an unsigned value; read as signed it would be -1.
    EXPECT_EQ(results[2].AsInteger(), 65535);
    EXPECT_EQ(results[3].AsInteger(), -2);
    EXPECT_EQ(results[4].AsInteger(), 9007199254740993LL);
    // 1.5 and -0.25 are exact in binary, even in single precision, so they can be compared without
    // a tolerance.
    EXPECT_EQ(results[5].AsNumber(), 1.5);
    EXPECT_EQ(results[6].AsNumber(), -0.25);
    EXPECT_EQ(results[7].AsString(), "鱼");
    // The length is given explicitly because the data begins with a zero byte, where a plain C
    // string would end.
    EXPECT_EQ(results[8].AsString(), std::string("\0\1", 2));
    EXPECT_EQ(results[9].AsInteger(), 0);
    // Reading from an empty buffer raises a script error instead of returning zero.
    EXPECT_NE(ErrorOf("Quellan.ByteBuffer():ReadInt()").find("past the end"), std::string::npos);
}

}  // namespace
}  // namespace tovrin
