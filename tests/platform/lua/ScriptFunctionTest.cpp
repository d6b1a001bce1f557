/*
 * Exercises native references to script functions and tables: calling them, converting arguments
 * and results, errors, and the lifetime of the references. A host compiles the snippets and hands
 * out references tied to it; results come back as ScriptValues or converted straight to a
 * requested type. Dropped references wait in the host's queue until it reclaims them. The
 * recurring stack depth checks show that calls, failed ones included, leave no values behind on
 * the runtime's stack.
 */
#include "platform/lua/ScriptFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <thread>

#include "platform/lua/ScriptHost.h"

namespace zindle::lua {
namespace {

class ScriptFunctionTest : public ::testing::Test {
  protected:
    ScriptFunction Function(const std::string& code) {
        auto results = host.DoString("return " + code);
        // at() throws if the code yields no value, where plain indexing would read past the end.
        return results.at(0).AsFunction();
    }

    ScriptHost host;
};

TEST_F(ScriptFunctionTest, MissingAndReleasedReferencesAreAbsent) {
    ScriptFunction missing;
    EXPECT_FALSE(missing.IsPresent());
    EXPECT_FALSE(static_cast<bool>(missing));
    EXPECT_THROW(missing.Call(), ScriptError);

    ScriptFunction function = Function("function() Calls = (Calls or 0) + 1 end");
    ScriptFunction copy = function;
    ASSERT_TRUE(function.IsPresent());
    // Counted while both copies exist: releasing through one copy lowers it by one, not by two.
    std::size_t held = host.HeldReferences();
    copy.Release();
    EXPECT_FALSE(function.IsPresent());  // copies share the one reference
    EXPECT_FALSE(copy.IsPresent());
    EXPECT_EQ(host.HeldReferences(), held - 1);
    // A released reference equals one that was not set at all.
    EXPECT_TRUE(function == missing);
    function.Release();  // harmless when absent
    EXPECT_THROW(function.Call(), ScriptError);
    // The body would have set Calls, so nil shows that neither refused call reached it.
    EXPECT_TRUE(host.GetGlobal("Calls").IsNil());
}

TEST_F(ScriptFunctionTest, CallPassesArgumentsInOrderAndDiscardsResults) {
    // table.pack records the argument count in n. math.type gives nil for a value that is not a
    // number, so `or type(...)` names those: 7 becomes "integer", 2.5 "float" and true "boolean".
    ScriptFunction record = Function(
        "function(...) Seen = table.pack(...) for i = 1, Seen.n do Seen[i] = math.type(Seen[i]) "
        "or type(Seen[i]) end return 1, 2 end");
    record.Call(true, 7, 2.5f, std::int64_t{9007199254740993}, "text", std::string("s"));
    auto seen = host.GetGlobal("Seen").AsTable();
    EXPECT_EQ(seen.Get("n").AsInteger(), 6);
    std::vector<std::string> kinds;
    for (const auto& kind : seen.ToArray()) kinds.push_back(kind.AsString());
    EXPECT_EQ(kinds, (std::vector<std::string>{"boolean", "integer", "float", "integer", "string",
                                               "string"}));
}

TEST_F(ScriptFunctionTest, CallForResultsConvertsEveryKindAndIsAbsentWithoutResults) {
    ScriptFunction many =
        Function("function() return 1.5, 9007199254740993, 'hi', true, nil, {10, 20}, print end");
    auto results = many.CallForResults();
    ASSERT_TRUE(results.has_value());
    // The nil in the middle counts as a result, so seven values come back and the later ones keep
    // their positions.
    ASSERT_EQ(results->size(), 7u);
    const auto& r = *results;
    EXPECT_EQ(r[0].GetKind(), ScriptValue::Kind::Number);
    EXPECT_EQ(r[0].AsNumber(), 1.5);
    EXPECT_EQ(r[1].GetKind(), ScriptValue::Kind::Integer);
    EXPECT_EQ(r[1].AsInteger(), 9007199254740993);  // exact beyond the doubles' 2^53
    EXPECT_EQ(r[2].AsString(), "hi");
    EXPECT_TRUE(r[3].AsBool());
    EXPECT_TRUE(r[4].IsNil());
    ASSERT_EQ(r[5].GetKind(), ScriptValue::Kind::Table);
    // Script tables count from 1, so index 2 is the 20.
    EXPECT_EQ(r[5].AsTable().Get(2).AsInteger(), 20);
    EXPECT_EQ(r[5].AsArray().size(), 2u);
    EXPECT_EQ(r[6].GetKind(), ScriptValue::Kind::Function);
    EXPECT_TRUE(r[6].AsFunction().IsPresent());

    EXPECT_FALSE(Function("function() end").CallForResults().has_value());
    // A returned nil is still a value: the optional is present and holds one element, unlike the
    // call above that returned nothing.
    auto onlyNil = Function("function() return nil end").CallForResults();
    ASSERT_TRUE(onlyNil.has_value());
    EXPECT_EQ(onlyNil->size(), 1u);
}

TEST_F(ScriptFunctionTest, SixtyFourBitIntegersRoundTripExactly) {
    ScriptFunction twice = Function("function(v) return v, v + 1, math.type(v) end");
    // v + 1 wraps around for INT64_MAX, so the loop leaves the second result alone; it is checked
    // below with a value that has room to grow.
    for (std::int64_t value : {std::int64_t{9007199254740993}, INT64_MAX, INT64_MIN + 1}) {
        auto results = twice.CallForResults(value);
        EXPECT_EQ((*results)[0].AsInteger(), value);
        EXPECT_EQ((*results)[2].AsString(), "integer");
    }
    EXPECT_EQ((*twice.CallForResults(std::int64_t{9007199254740993}))[1].AsInteger(),
              9007199254740994);
}

TEST_F(ScriptFunctionTest, ErrorsRestoreTheStackAndCarryTheScriptMessage) {
    ScriptFunction failing =
        host.DoString("return function(n) error('bad ' .. n) end", "Logic/Game")[0].AsFunction();
    // Repeated so that a value left behind by one failure would show in the depth before the next.
    for (int i = 0; i < 3; ++i) {
        try {
            failing.CallForResults(i);
            FAIL() << "no error";
        } catch (const ScriptError& error) {
            EXPECT_EQ(std::string(error.what()), "Logic/Game:1: bad " + std::to_string(i));
        }
        EXPECT_EQ(host.StackDepth(), 0);
    }
    // The error value is a table and not a string, and must still come out as a ScriptError.
    ScriptFunction thrower = Function("function() error({}) end");
    EXPECT_THROW(thrower.Call(), ScriptError);
    EXPECT_EQ(host.StackDepth(), 0);
}

TEST_F(ScriptFunctionTest, CallForConvertsTheFirstResultAsADelegateDoes) {
    ScriptFunction add = Function("function(a, b) return a + b, 'more' end");
    // 'more' is ignored, as only the first result is converted.
    EXPECT_EQ(add.CallFor<std::int64_t>(2, 3), 5);
    EXPECT_DOUBLE_EQ(add.CallFor<double>(0.5, 2), 2.5);
    // No value at all gives R{}; a nil is converted, and an integer cannot be nil.
    EXPECT_EQ(Function("function() end").CallFor<std::int64_t>(1), 0);
    // Unlike the call above, this one does return a value. It is nil, so the conversion runs and
    // refuses it instead of falling back to 0.
    EXPECT_THROW(Function("function() return nil end").CallFor<std::int64_t>(1), std::logic_error);
    // Results that are not plain take the protected way out, with plain or other arguments.
    EXPECT_EQ(Function("function(n) return n .. '!' end").CallFor<std::string>(7), "7!");
    // A table result becomes a reference, so its fields are still readable after the call has
    // returned.
    auto table = Function("function(n, s) return { n, s } end").CallFor<ScriptTable>(4, "four");
    EXPECT_EQ(table.Get(1).AsInteger(), 4);
    EXPECT_EQ(table.Get(2).AsString(), "four");
    EXPECT_EQ(host.StackDepth(), 0);

    ScriptFunction failing =
        host.DoString("return function(n) error('bad ' .. n) end", "Logic/Game")[0].AsFunction();
    try {
        failing.CallFor<std::int64_t>(1);
        FAIL() << "no error";
    } catch (const ScriptError& error) {
        EXPECT_EQ(std::string(error.what()), "Logic/Game:1: bad 1");
        EXPECT_NE(error.Traceback().find("Logic/Game:1"), std::string::npos) << error.Traceback();
    }
    EXPECT_EQ(host.StackDepth(), 0);
}

// A plain first result is converted without a ScriptValue; it must come out as the general
// conversion of the same value does, failures included.
TEST_F(ScriptFunctionTest, CallForConvertsPlainResultsAsTheGeneralConversionDoes) {
    // Source text for return values, chosen for conversions that differ by type: fractions,
    // negative zero, an integer beyond 2^53, infinity, and a string that may not convert at all.
    const char* results[] = {"2",   "2.0", "2.75", "-0.0", "true", "false", "9007199254740993",
                             "1/0", "'x'"};
    // Turns a value or an exception into text so that both routes can be compared with one
    // equality, error messages included. Floating values print with the stream's default six
    // digits, so the comparison is coarser than exact equality.
    auto outcome = [](auto convert) -> std::string {
        try {
            std::ostringstream text;
            text << convert();
            return text.str();
        } catch (const std::exception& error) {
            return std::string("error: ") + error.what();
        }
    };
    for (const char* result : results) {
        ScriptFunction give = Function(std::string("function(n) return ") + result + " end");
        // The copy is needed: the optional returned by CallForResults is gone at the end of this
        // statement.
        ScriptValue value = give.CallForResults(1)->front();
        // The pointer argument only carries the type R for deduction; it is null and is not
        // dereferenced.
        auto check = [&]<class R>(R*) {
            EXPECT_EQ(outcome([&] { return give.CallFor<R>(1); }),
                      outcome([&] { return ScriptConvert<R>::From(value); }))
                << result << " as " << typeid(R).name();
        };
        check(static_cast<std::int64_t*>(nullptr));
        check(static_cast<int*>(nullptr));
        check(static_cast<double*>(nullptr));
        check(static_cast<float*>(nullptr));
        check(static_cast<bool*>(nullptr));
    }
    // -0.0 == 0.0 is true, so the sign has to be tested on its own.
    EXPECT_EQ(std::signbit(Function("function() return -0.0 end").CallFor<double>(1)), true);
    EXPECT_EQ(host.StackDepth(), 0);
}

// Calls with more arguments than the runtime's guaranteed stack reserve, from the bottom of the
// stack and from inside a native function that a script called, protected or not.
TEST_F(ScriptFunctionTest, CallsWithManyArgumentsGrowTheStackWhereverTheyStart) {
    // With 25 arguments this is 25 (the count) + 25 (the last value) = 50, so a lost or shifted
    // argument changes the sum. The parentheses cut select's results down to one.
    ScriptFunction count =
        Function("function(...) return select('#', ...) + (select(25, ...)) end");
    std::vector<ScriptValue> args;
    for (int i = 1; i <= 25; ++i) args.emplace_back(i);
    // Passes a list built at run time; Relay below also passes 25 written arguments, so both ways
    // of pushing have to make room.
    auto callMany = [&] { return (*count.CallForResultsWith(args))[0].AsInteger(); };
    EXPECT_EQ(callMany(), 50);
    host.Module(kGlobalModule).Function("Relay", [&](const std::vector<ScriptValue>& held) {
        return callMany() + static_cast<std::int64_t>(held.size()) +
               count.CallFor<std::int64_t>(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                           17, 18, 19, 20, 21, 22, 23, 24, 25);
    });
    // Relay gives 50 + 19 + 50 = 119. pcall puts true in front of that, and select(2, ...) skips
    // it.
    auto results = host.DoString(
        "local held = {} for i = 1, 19 do held[i] = i end "
        "return Relay(held), select(2, pcall(Relay, held))");
    EXPECT_EQ(results.at(0).AsInteger(), 50 + 19 + 50);
    EXPECT_EQ(results.at(1).AsInteger(), 50 + 19 + 50);
    EXPECT_EQ(host.StackDepth(), 0);
}

TEST_F(ScriptFunctionTest, NumbersBecomeIntegersTruncatedAndZeroOutsideTheRange) {
    struct Case {
        double number;
        std::int64_t expected;
    };
    // Casting a double that is out of range to an integer is undefined in C++, so the range must
    // be tested before the cast. The bounds are not symmetric: -2^63 is a valid std::int64_t,
    // while 2^63 is one past the maximum.
    const Case cases[] = {
        {2.75, 2},
        {-2.75, -2},
        {9223372036854774784.0, 9223372036854774784},  // the largest double below 2^63
        {-9223372036854775808.0, std::numeric_limits<std::int64_t>::min()},
        {9223372036854775808.0, 0},
        {-9223372036854777856.0, 0},  // the next double below -2^63
        {1e300, 0},
        {std::nan(""), 0},
        {-HUGE_VAL, 0},
    };
    ScriptFunction identity = Function("function(x) return x end");
    for (const auto& c : cases) {
        // The same rule is checked on two routes: the accessor of a ScriptValue, and the direct
        // conversion of a call's result.
        EXPECT_EQ(ScriptValue(c.number).AsInteger(), c.expected) << c.number;
        EXPECT_EQ(identity.CallFor<std::int64_t>(c.number), c.expected) << c.number;
    }
}

TEST_F(ScriptFunctionTest, NativeArraysAndRunTimeArgumentListsCross) {
    ScriptFunction sum = Function(
        "function(list, extra) local s = 0 for _, v in ipairs(list) do s = s + v end "
        "return s + extra end");
    std::vector<ScriptValue> list{ScriptValue(1), ScriptValue(2), ScriptValue(3)};
    // 1 + 2 + 3 + 10 = 16, and below 4 + 5 + 1 = 10. Both vectors must arrive as sequences
    // starting at 1 for ipairs to see them.
    auto results = sum.CallForResultsWith({ScriptValue(list), ScriptValue(10)});
    EXPECT_EQ((*results)[0].AsInteger(), 16);
    EXPECT_EQ((*sum.CallForResults(std::vector<int>{4, 5}, 1))[0].AsInteger(), 10);
}

TEST_F(ScriptFunctionTest, ByteBuffersArriveAsStringsWithEveryByte) {
    ScriptFunction length = Function("function(b) return #b, b:byte(2), type(b) end");
    // The length is given because a std::string built from the literal alone would stop at the
    // zero byte and hold just "a".
    auto results = length.CallForResults(ScriptValue::Bytes(std::string("a\0c", 3)));
    EXPECT_EQ((*results)[0].AsInteger(), 3);
    EXPECT_EQ((*results)[1].AsInteger(), 0);
    EXPECT_EQ((*results)[2].AsString(), "string");
}

TEST_F(ScriptFunctionTest, DroppedReferencesAreReclaimedAtTheNextSafePoint) {
    // Taken as a baseline, so the checks do not depend on references the host may already hold.
    std::size_t before = host.HeldReferences();
    {
        ScriptFunction dropped = Function("function() end");
        ScriptTable table = host.DoString("return {}")[0].AsTable();
        EXPECT_EQ(host.HeldReferences(), before + 2);
    }
    // Leaving the scope only queues the function and the table; both still count as held until the
    // host reclaims them.
    EXPECT_EQ(host.PendingDrops(), 2u);
    EXPECT_EQ(host.HeldReferences(), before + 2);
    host.ReclaimDropped();
    EXPECT_EQ(host.PendingDrops(), 0u);
    EXPECT_EQ(host.HeldReferences(), before);

    // A holder dropping its reference on another thread leaves it to the main thread too.
    auto handedOver = std::make_unique<ScriptFunction>(Function("function() end"));
    // join() ensures that the drop has happened before the queue is read.
    std::thread([&] { handedOver.reset(); }).join();
    EXPECT_EQ(host.PendingDrops(), 1u);
    // Collect empties the queue too, as ReclaimDropped did above.
    host.Collect();
    EXPECT_EQ(host.HeldReferences(), before);
}

TEST_F(ScriptFunctionTest, ReferencesTestAbsentOnceTheHostIsGone) {
    ScriptFunction function = Function("function() end");
    auto host2 = std::make_unique<ScriptHost>();
    ScriptFunction other = host2->DoString("return function() end")[0].AsFunction();
    // Two ways for a host to go: closed while its object still exists, and destroyed outright
    // below. In the second case the reference outlives the host, so testing or calling it must not
    // touch the host's memory.
    host.Close();
    EXPECT_FALSE(function.IsPresent());
    host2.reset();
    EXPECT_FALSE(other.IsPresent());
    EXPECT_THROW(other.Call(), ScriptError);
}

TEST_F(ScriptFunctionTest, TablesReadAndWriteFieldsAndCompareByIdentity) {
    auto results = host.DoString("Shared = {name = 'a', 1, 2}; return Shared, Shared, {}");
    ScriptTable table = results[0].AsTable();
    EXPECT_EQ(table.Get("name").AsString(), "a");
    // Only the positional 1 and 2 count towards the length, not name. Writing index 3 directly
    // after them extends the sequence to 3.
    EXPECT_EQ(table.Length(), 2);
    table.Set("name", "b");
    table.Set(3, 30);
    // Read back through the global by its dotted path, which shows that the write reached the
    // script's own table and not a copy.
    EXPECT_EQ(host.GetGlobal("Shared.name").AsString(), "b");
    EXPECT_TRUE(host.GetGlobal("Shared") == results[0]);
    EXPECT_TRUE(results[0] == results[1]);  // two references, one table
    EXPECT_FALSE(results[0] == results[2]);
    EXPECT_EQ(table.Length(), 3);
}

}  // namespace
}  // namespace zindle::lua
