#pragma once
// Held references into the script runtime: the base, script functions and script tables.
// Include platform/lua/ScriptFunction.h to call them; this header only declares them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zindle::lua {

class ScriptValue;
class HostState;
struct RefCell;

/// A reference that keeps one script value (a table, a function, an opaque script object) alive
/// inside the runtime. Copies share the reference: releasing one releases them all. Dropping
/// the last copy without releasing leaves the release to the host, which reclaims dropped
/// references later on the main thread (ScriptHost::ReclaimDropped). Main thread only.
class ScriptReference {
  public:
    ScriptReference() = default;

    /// True while the reference exists and still holds a live runtime reference: false for a
    /// missing reference, after Release(), and once the host is closed.
    bool IsPresent() const;
    explicit operator bool() const { return IsPresent(); }

    /// Frees the runtime reference now; every copy tests absent afterwards. Harmless when absent.
    void Release();

    /// True when both refer to the same script value, or both are absent.
    bool operator==(const ScriptReference& other) const;

  protected:
    explicit ScriptReference(std::shared_ptr<RefCell> cell) : cell_(std::move(cell)) {}

  private:
    std::shared_ptr<RefCell> cell_;
    friend struct RefAccess;
};

/// A held script function. Make one with ScriptHost::FindFunction or receive one from a script
/// (a function passed to a bound operation, a function among call results).
class ScriptFunction : public ScriptReference {
  public:
    ScriptFunction() = default;

    /// Calls the function at once with the arguments converted to script values (see
    /// ScriptConvert); whatever it returns is discarded. A script error restores the runtime's
    /// stack and comes out as ScriptError carrying the script's message. Calling an absent
    /// function raises ScriptError too: holders test presence first.
    template <class... A>
    void Call(const A&... args) const;

    /// As Call, and hands back every returned value in order: numbers as double, script
    /// integers as exact 64-bit integers, strings, booleans, tables and functions as further
    /// held references, nil as nil entries. Absent (not an empty list) when the function returned
    /// no value at all.
    template <class... A>
    std::optional<std::vector<ScriptValue>> CallForResults(const A&... args) const;

    /// As Call, and converts the first returned value to R (see ScriptConvert); R{} when the
    /// function returned no value at all. Arguments and a result of plain kinds (nil, booleans,
    /// integers, numbers) cross without any allocation.
    template <class R, class... A>
    R CallFor(const A&... args) const;

    /// The same two calls with an argument list built at run time.
    void CallWith(const std::vector<ScriptValue>& args) const;
    std::optional<std::vector<ScriptValue>> CallForResultsWith(
        const std::vector<ScriptValue>& args) const;

    /// An argument of a plain kind, which crosses without becoming a ScriptValue.
    struct PlainArg {
        enum class Kind : unsigned char { Boolean, Integer, Number } kind;
        union {
            bool boolean;
            std::int64_t integer;
            double number;
        };
    };

  private:
    /// The calls above with only plain arguments.
    void CallPlain(const PlainArg* args, std::size_t count) const;
    /// What CallPlainFor found first among the results.
    enum class FirstResult : unsigned char { None, Nil, Plain, Other };
    /// Takes a first result of another kind than nil, boolean or number; `out` is the caller's.
    using TakeOther = void (*)(const ScriptValue& value, void* out);
    /// CallPlain for the first result: a boolean or number lands in `plain`, any other value
    /// but nil goes to `take`. (No ScriptValue is made for a plain result: clearing one costs
    /// more than the rest of such a call.)
    FirstResult CallPlainFor(const PlainArg* args, std::size_t count, PlainArg& plain,
                             TakeOther take, void* out) const;
    /// The calls above on `count` arguments. With `first`, the first returned value is stored
    /// there; with `all`, every returned value. Returns whether the function returned any value.
    bool CallOn(const ScriptValue* args, std::size_t count, ScriptValue* first,
                std::optional<std::vector<ScriptValue>>* all) const;

    using ScriptReference::ScriptReference;
    friend struct RefAccess;
};

/// A held script table, for reading and writing its fields from native code.
class ScriptTable : public ScriptReference {
  public:
    ScriptTable() = default;

    /// A field by key (raw access, no metamethods); nil when the field is missing.
    ScriptValue Get(const std::string& key) const;
    ScriptValue Get(std::int64_t index) const;
    void Set(const std::string& key, const ScriptValue& value) const;
    void Set(std::int64_t index, const ScriptValue& value) const;
    /// The border of the sequence part (the length operator without metamethods).
    std::int64_t Length() const;
    /// Elements 1..Length() in order.
    std::vector<ScriptValue> ToArray() const;

  private:
    using ScriptReference::ScriptReference;
    friend struct RefAccess;
};

}  // namespace zindle::lua
