/*
 * Carries calls and table accesses from native code to script values, which are held as registry
 * slots in shared cells. A call or table access first resolves its cell to a live host, or throws
 * ScriptError. Calls whose arguments are all nil, booleans or numbers normally run lua_pcall
 * directly on the host's stack; other calls, and the table accesses, do their work inside
 * RunProtected. Results are copied out to native values before the stack goes back to its earlier
 * height, so no caller ever handles a stack index.
 */
#include "platform/lua/ScriptReference.h"

#include <algorithm>

#include "platform/lua/HostState.h"
#include "platform/lua/ScriptFunction.h"

namespace zindle::lua {

namespace {

// The live host of a present reference; throws when there is none.
HostState& HostOf(const std::shared_ptr<RefCell>& cell, const char* what) {
    // Tested for expiry rather than locked: the host object outlives the call, as its
    // ScriptHost is on the stack above.
    if (!cell || cell->host.expired() || !cell->state->IsLive() || cell->ref < 0) {
        // The order of the tests matters: the state is followed only once the cell is known to
        // exist and its host not to have expired. A negative ref covers LUA_NOREF, which Release
        // stores.
        throw ScriptError(std::string("attempt to use an absent script ") + what);
    }
    cell->state->CheckUsable();
    return *cell->state;
}

// HostOf for the calls: the checks of a usable host inline, the failures through HostOf.
HostState& CallHostOf(const std::shared_ptr<RefCell>& cell) {
    if (cell && cell->ref >= 0 && !cell->host.expired()) {
        HostState& host = *cell->state;
        // A differing mark is not yet an error. The call then falls through to HostOf, which
        // repeats the tests in full and either throws or returns the same host.
        if (host.callMark == ThreadMark()) return host;
    }
    return HostOf(cell, "function");
}

// Plain values cross without touching the runtime's memory, so they may be pushed and read
// outside a protected call.
bool IsPlain(const ScriptValue& value) {
    // Strings are not plain, because pushing one can allocate and so raise a memory error, which
    // needs a protected call around it.
    switch (value.GetKind()) {
        case ScriptValue::Kind::Nil:
        case ScriptValue::Kind::Boolean:
        case ScriptValue::Kind::Integer:
        case ScriptValue::Kind::Number:
            return true;
        default:
            return false;
    }
}

ScriptValue ToValue(const ScriptFunction::PlainArg& arg) {
    switch (arg.kind) {
        case ScriptFunction::PlainArg::Kind::Boolean:
            return arg.boolean;
        case ScriptFunction::PlainArg::Kind::Integer:
            return arg.integer;
        default:
            return arg.number;
    }
}

// Looks at the type alone, so a whole list of results can be checked before the first one is read.
bool IsPlainOnStack(lua_State* L, int index) {
    int type = lua_type(L, index);
    return type == LUA_TNIL || type == LUA_TBOOLEAN || type == LUA_TNUMBER;
}

// Reads a plain value into `out`; false (and `out` untouched) for any other kind.
bool ReadPlain(lua_State* L, int index, ScriptValue& out) {
    switch (lua_type(L, index)) {
        case LUA_TNIL:
            out = ScriptValue();
            return true;
        case LUA_TBOOLEAN:
            out = ScriptValue(lua_toboolean(L, index) != 0);
            return true;
        case LUA_TNUMBER:
            // Integers are kept apart from floats because a double cannot hold every 64-bit
            // integer: 9007199254740993 would come back as 9007199254740992.
            if (lua_isinteger(L, index)) {
                out = ScriptValue(lua_tointeger(L, index));
            } else {
                out = ScriptValue(lua_tonumber(L, index));
            }
            return true;
        default:
            return false;
    }
}

void PushPlain(lua_State* L, const ScriptValue& value) {
    switch (value.GetKind()) {
        case ScriptValue::Kind::Boolean:
            lua_pushboolean(L, value.AsBool());
            return;
        case ScriptValue::Kind::Integer:
            lua_pushinteger(L, value.AsInteger());
            return;
        case ScriptValue::Kind::Number:
            lua_pushnumber(L, value.AsNumber());
            return;
        // Nil lands here, but so would a string or a table, silently turned into nil. Callers must
        // therefore check with IsPlain first.
        default:
            lua_pushnil(L);
            return;
    }
}

// Reads the `count` results from `first` on into the requested places.
void TakeResults(lua_State* L, int firstIndex, int count, ScriptValue* first,
                 std::optional<std::vector<ScriptValue>>* all) {
    // There must be at least one result: the first slot is read without looking at `count`, and
    // each caller has already ruled out an empty list.
    if (first != nullptr) *first = ReadValue(L, firstIndex);
    if (all != nullptr) {
        // The vector comes into being only here, so a function that returns nothing leaves `all`
        // without a value rather than with an empty list.
        all->emplace();
        (*all)->reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) (*all)->push_back(ReadValue(L, firstIndex + i));
    }
}

// Any arguments: pushed and called inside one protected call.
bool CallProtected(HostState& host, const ScriptReference& function, const ScriptValue* args,
                   std::size_t count, ScriptValue* first,
                   std::optional<std::vector<ScriptValue>>* all) {
    bool wantResults = first != nullptr || all != nullptr;
    bool returned = false;
    RunProtected(host, [&](lua_State* L) {
        int base = lua_gettop(L);
        // This raises a script error when the stack cannot grow, which is allowed only because the
        // code already runs inside the protected call.
        luaL_checkstack(L, static_cast<int>(count) + 2, "too many arguments");
        host.PushReference(L, function);
        for (std::size_t i = 0; i < count; ++i) PushValue(L, args[i]);
        lua_call(L, static_cast<int>(count), wantResults ? LUA_MULTRET : 0);
        // The call has removed the function and its arguments, so whatever lies above `base` is a
        // result. With base 1 and top 4 there are three, in slots 2 to 4.
        int top = lua_gettop(L);
        if (!wantResults || top == base) return;
        returned = true;
        TakeResults(L, base + 1, top - base, first, all);
    });
    return returned;
}

// Runs the function on the arguments `push` puts on the stack, as the protected call itself,
// under the host's handler. `push` may only push plain values (see IsPlain), and the stack must
// have room for `count` + 2 more.
template <class Push>
void CallDirectNoResults(HostState& host, const ScriptReference& function, int count, Push&& push) {
    lua_State* L = host.L;
    // When the handler already sits in slot 1 it is used from there, which saves pushing and
    // popping it on each call.
    const bool resident = HandlerAtFirstSlot(L);
    if (!resident) lua_pushcfunction(L, MessageHandler);
    lua_rawgeti(L, LUA_REGISTRYINDEX, RefAccess::Cell(function)->ref);
    push(L);
    ++host.callDepth;
    // Without a resident handler its index is counted from the top: with two arguments these are
    // at -1 and -2, the function at -3 and the handler at -4, which is -(2 + 2).
    int status = lua_pcall(L, count, 0, resident ? 1 : -(count + 2));
    --host.callDepth;
    // A failed call leaves just the message in place of function and arguments. The height before
    // the call is thus one below the top, or two when the handler was pushed as well.
    if (status != LUA_OK) ThrowCallFailure(L, lua_gettop(L) - (resident ? 1 : 2));
    if (!resident) lua_pop(L, 1);
}

template <class Push>
bool CallDirect(HostState& host, const ScriptReference& function, int count, Push&& push,
                ScriptValue* first, std::optional<std::vector<ScriptValue>>* all) {
    // False here means that no result was taken, not that the function returned none; the callers
    // that pass neither target ignore it.
    if (first == nullptr && all == nullptr) {
        CallDirectNoResults(host, function, count, push);
        return false;
    }
    lua_State* L = host.L;
    lua_pushcfunction(L, MessageHandler);
    lua_rawgeti(L, LUA_REGISTRYINDEX, RefAccess::Cell(function)->ref);
    push(L);
    // The height before the three pushes above. With base 3 and two arguments, the handler is in
    // slot 4, the function in 5 and the arguments in 6 and 7, so 7 - 2 - 2 gives 3.
    int base = lua_gettop(L) - count - 2;
    ++host.callDepth;
    int status = lua_pcall(L, count, LUA_MULTRET, base + 1);
    --host.callDepth;
    if (status != LUA_OK) ThrowCallFailure(L, base);
    // Results start in the slot the function had, just above the handler. In the same example
    // three results fill slots 5 to 7, and 7 - 3 - 1 counts them.
    int firstIndex = base + 2;
    int returned = lua_gettop(L) - base - 1;
    if (returned > 0) {
        try {
            bool plain = true;
            if (returned == 1 && all == nullptr) {
                // A failed read leaves `first` untouched, so the protected path below can still
                // fill it.
                plain = ReadPlain(L, firstIndex, *first);
            } else {
                for (int i = 0; i < returned && plain; ++i)
                    plain = IsPlainOnStack(L, firstIndex + i);
                if (plain) TakeResults(L, firstIndex, returned, first, all);
            }
            if (!plain) {
                // Tables and functions become references, which touches the runtime's memory.
                if (!lua_checkstack(L, 3)) throw ScriptError("stack overflow (too many results)");
                // The results are the topmost values on the stack and are handed into the
                // protected call, where they are numbered from 1 again.
                RunProtectedWith(host, returned, [&](lua_State* inner) {
                    TakeResults(inner, 1, returned, first, all);
                });
            }
        } catch (...) {
            // Nobody further up knows about the handler and results still on the stack, so they
            // are removed before the exception goes on.
            lua_settop(L, base);
            throw;
        }
    }
    lua_settop(L, base);
    return returned > 0;
}
bool CallFunction(const ScriptReference& function, const ScriptValue* args, std::size_t count,
                  ScriptValue* first, std::optional<std::vector<ScriptValue>>* all) {
    HostState& host = CallHostOf(RefAccess::Cell(function));
    // Dropped references are freed before anything is pushed, while the stack is still as the
    // caller left it.
    host.Reclaim();
    constexpr std::size_t kMostDirectArguments = 32;
    // The direct path needs few arguments, all of them plain, and room for them plus the handler
    // and the function. With a count of 0 the test of the arguments holds trivially and `args` is
    // never read, so it may be null.
    if (count > kMostDirectArguments || !std::all_of(args, args + count, IsPlain) ||
        !HasStackRoom(host.L, static_cast<int>(count) + 2)) {
        return CallProtected(host, function, args, count, first, all);
    }
    auto push = [&](lua_State* L) {
        for (std::size_t i = 0; i < count; ++i) PushPlain(L, args[i]);
    };
    return CallDirect(host, function, static_cast<int>(count), push, first, all);
}

void PushPlainArgs(lua_State* L, const ScriptFunction::PlainArg* args, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) PushPlainArg(L, args[i]);
}

std::vector<ScriptValue> ToValues(const ScriptFunction::PlainArg* args, std::size_t count) {
    std::vector<ScriptValue> values;
    for (std::size_t i = 0; i < count; ++i) values.push_back(ToValue(args[i]));
    return values;
}

}  // namespace

void ScriptFunction::CallPlain(const PlainArg* args, std::size_t count) const {
    HostState& host = CallHostOf(RefAccess::Cell(*this));
    host.Reclaim();
    lua_State* L = host.L;
    // A PlainArg is a boolean, an integer or a number, so only the room has to be checked. When it
    // is short, CallProtected takes over, as it can grow the stack itself.
    if (!HasStackRoom(L, static_cast<int>(count) + 2)) {
        std::vector<ScriptValue> values = ToValues(args, count);
        CallProtected(host, *this, values.data(), count, nullptr, nullptr);
        return;
    }
    CallDirectNoResults(host, *this, static_cast<int>(count),
                        [&](lua_State* state) { PushPlainArgs(state, args, count); });
}

// Only the first result counts and any further ones are dropped. The return value tells where it
// went: Plain means it is in `plain`, Other that it was passed to `take` together with `out`,
// while None and Nil leave both unused.
ScriptFunction::FirstResult ScriptFunction::CallPlainFor(const PlainArg* args, std::size_t count,
                                                         PlainArg& plain, TakeOther take,
                                                         void* out) const {
    HostState& host = CallHostOf(RefAccess::Cell(*this));
    host.Reclaim();
    lua_State* L = host.L;
    if (!HasStackRoom(L, static_cast<int>(count) + 2)) {
        std::vector<ScriptValue> values = ToValues(args, count);
        ScriptValue first;
        if (!CallProtected(host, *this, values.data(), count, &first, nullptr)) {
            return FirstResult::None;
        }
        if (first.IsNil()) return FirstResult::Nil;
        // On this path booleans and numbers also arrive through `take` and are reported as Other,
        // so `take` must cope with every kind except nil.
        take(first, out);
        return FirstResult::Other;
    }
    // As CallDirect, reading a plain first result without making a ScriptValue.
    int base = lua_gettop(L);
    lua_pushcfunction(L, MessageHandler);
    lua_rawgeti(L, LUA_REGISTRYINDEX, RefAccess::Cell(*this)->ref);
    PushPlainArgs(L, args, count);
    ++host.callDepth;
    int status = lua_pcall(L, static_cast<int>(count), LUA_MULTRET, base + 1);
    --host.callDepth;
    if (status != LUA_OK) ThrowCallFailure(L, base);
    int firstIndex = base + 2;
    bool returned = lua_gettop(L) - base - 1 > 0;
    FirstResult found;
    if (!returned) {
        found = FirstResult::None;
    } else if (ReadPlainArg(L, firstIndex, plain)) {
        found = FirstResult::Plain;
    } else if (lua_isnil(L, firstIndex)) {
        found = FirstResult::Nil;
    } else {
        // Tables and functions become references, which touches the runtime's memory.
        found = FirstResult::Other;
        try {
            // Cuts off the results after the first, so that the one value handed into the
            // protected call is the first result and not the last.
            lua_settop(L, firstIndex);
            if (!lua_checkstack(L, 3)) throw ScriptError("stack overflow (too many results)");
            ScriptValue other;
            RunProtectedWith(host, 1, [&](lua_State* inner) { other = ReadValue(inner, 1); });
            // The value is already a native copy here, and `take` runs outside the protected call.
            // If it throws, the handler below still restores the stack.
            take(other, out);
        } catch (...) {
            lua_settop(L, base);
            throw;
        }
    }
    lua_settop(L, base);
    return found;
}

// Never throws for an absent reference, unlike HostOf, so it can be asked at any time, even after
// the host is gone.
bool ScriptReference::IsPresent() const {
    if (!cell_ || cell_->ref < 0 || cell_->host.expired()) return false;
    return cell_->state->IsLive();
}

void ScriptReference::Release() {
    if (!IsPresent()) return;
    HostState& host = HostOf(cell_, "reference");
    luaL_unref(host.L, LUA_REGISTRYINDEX, cell_->ref);
    // Marks the shared cell itself, so every reference that uses this cell turns absent at once. A
    // second Release then returns early and cannot free a slot the registry may have reused.
    cell_->ref = LUA_NOREF;
    --host.held;
}

bool ScriptReference::operator==(const ScriptReference& other) const {
    bool present = IsPresent();
    if (present != other.IsPresent()) return false;
    // Two absent references are equal, and so are two that share a cell; neither case needs the
    // runtime.
    if (!present || cell_ == other.cell_) return true;
    HostState& host = HostOf(cell_, "reference");
    bool same = false;
    RunProtected(host, [&](lua_State* L) {
        host.PushReference(L, *this);
        host.PushReference(L, other);
        // Separate cells can hold the same object in different registry slots, so the objects are
        // compared, not the slot numbers. The raw comparison runs no __eq metamethod.
        same = lua_rawequal(L, -1, -2);
    });
    return same;
}

bool ScriptFunction::CallOn(const ScriptValue* args, std::size_t count, ScriptValue* first,
                            std::optional<std::vector<ScriptValue>>* all) const {
    return CallFunction(*this, args, count, first, all);
}

void ScriptFunction::CallWith(const std::vector<ScriptValue>& args) const {
    CallFunction(*this, args.data(), args.size(), nullptr, nullptr);
}

std::optional<std::vector<ScriptValue>> ScriptFunction::CallForResultsWith(
    const std::vector<ScriptValue>& args) const {
    // Stays without a value when the function returns nothing, whereas a returned nil gives a list
    // with one nil element.
    std::optional<std::vector<ScriptValue>> results;
    CallFunction(*this, args.data(), args.size(), nullptr, &results);
    return results;
}

ScriptValue ScriptTable::Get(const std::string& key) const {
    HostState& host = HostOf(RefAccess::Cell(*this), "table");
    ScriptValue value;
    RunProtected(host, [&](lua_State* L) {
        host.PushReference(L, *this);
        lua_pushlstring(L, key.data(), key.size());
        // Raw access: __index is not consulted, and a missing key reads as nil.
        lua_rawget(L, -2);
        value = ReadValue(L, -1);
    });
    return value;
}

ScriptValue ScriptTable::Get(std::int64_t index) const {
    HostState& host = HostOf(RefAccess::Cell(*this), "table");
    ScriptValue value;
    RunProtected(host, [&](lua_State* L) {
        host.PushReference(L, *this);
        // The index is passed on unchanged, so the first array element is 1, as in scripts.
        lua_rawgeti(L, -1, index);
        value = ReadValue(L, -1);
    });
    return value;
}

void ScriptTable::Set(const std::string& key, const ScriptValue& value) const {
    HostState& host = HostOf(RefAccess::Cell(*this), "table");
    RunProtected(host, [&](lua_State* L) {
        host.PushReference(L, *this);
        lua_pushlstring(L, key.data(), key.size());
        PushValue(L, value);
        // Table, key and value lie at -3, -2 and -1. No __newindex runs, and storing nil removes
        // the key.
        lua_rawset(L, -3);
    });
}

void ScriptTable::Set(std::int64_t index, const ScriptValue& value) const {
    HostState& host = HostOf(RefAccess::Cell(*this), "table");
    RunProtected(host, [&](lua_State* L) {
        host.PushReference(L, *this);
        PushValue(L, value);
        lua_rawseti(L, -2, index);
    });
}

std::int64_t ScriptTable::Length() const {
    HostState& host = HostOf(RefAccess::Cell(*this), "table");
    std::int64_t length = 0;
    RunProtected(host, [&](lua_State* L) {
        host.PushReference(L, *this);
        // Does not run __len. For an array with holes, Lua may report any border as the length.
        length = static_cast<std::int64_t>(lua_rawlen(L, -1));
    });
    return length;
}

std::vector<ScriptValue> ScriptTable::ToArray() const {
    HostState& host = HostOf(RefAccess::Cell(*this), "table");
    std::vector<ScriptValue> elements;
    RunProtected(host, [&](lua_State* L) {
        host.PushReference(L, *this);
        auto length = static_cast<lua_Integer>(lua_rawlen(L, -1));
        elements.reserve(static_cast<std::size_t>(length));
        // Script element i becomes vector element i - 1: {10, 20, 30} fills positions 0 to 2.
        // Named fields are left out, and a hole below the length is kept as nil.
        for (lua_Integer i = 1; i <= length; ++i) {
            lua_rawgeti(L, -1, i);
            elements.push_back(ReadValue(L, -1));
            // Brings the table back to -1 for the next read and keeps the stack from growing with
            // the length.
            lua_pop(L, 1);
        }
    });
    return elements;
}

}  // namespace zindle::lua
