#include "platform/lua/ScriptReference.h"

#include "platform/lua/HostState.h"
#include "platform/lua/ScriptFunction.h"

namespace zindle::lua {

namespace {

// The live host of a present reference; throws when there is none.
HostState& HostOf(const std::shared_ptr<RefCell>& cell, const char* what) {
    std::shared_ptr<HostState> host = cell ? cell->host.lock() : nullptr;
    if (!host || !host->IsLive() || cell->ref < 0) {
        throw ScriptError(std::string("attempt to use an absent script ") + what);
    }
    host->CheckUsable();
    return *host;  // the host object outlives the call: its ScriptHost is on the stack above
}

std::optional<std::vector<ScriptValue>> CallFunction(const ScriptReference& function,
                                                     const std::vector<ScriptValue>& args,
                                                     bool wantResults) {
    HostState& host = HostOf(RefAccess::Cell(function), "function");
    host.Reclaim();
    std::optional<std::vector<ScriptValue>> results;
    RunProtected(host, [&](lua_State* L) {
        int base = lua_gettop(L);
        luaL_checkstack(L, static_cast<int>(args.size()) + 2, "too many arguments");
        host.PushReference(L, function);
        for (const auto& arg : args) PushValue(L, arg);
        lua_call(L, static_cast<int>(args.size()), wantResults ? LUA_MULTRET : 0);
        int top = lua_gettop(L);
        if (!wantResults || top == base) return;
        results.emplace();
        for (int i = base + 1; i <= top; ++i) results->push_back(ReadValue(L, i));
    });
    return results;
}

}  // namespace

bool ScriptReference::IsPresent() const {
    if (!cell_ || cell_->ref < 0) return false;
    auto host = cell_->host.lock();
    return host && host->IsLive();
}

void ScriptReference::Release() {
    if (!IsPresent()) return;
    HostState& host = HostOf(cell_, "reference");
    luaL_unref(host.L, LUA_REGISTRYINDEX, cell_->ref);
    cell_->ref = LUA_NOREF;
    --host.held;
}

bool ScriptReference::operator==(const ScriptReference& other) const {
    bool present = IsPresent();
    if (present != other.IsPresent()) return false;
    if (!present || cell_ == other.cell_) return true;
    HostState& host = HostOf(cell_, "reference");
    bool same = false;
    RunProtected(host, [&](lua_State* L) {
        host.PushReference(L, *this);
        host.PushReference(L, other);
        same = lua_rawequal(L, -1, -2);
    });
    return same;
}

void ScriptFunction::CallWith(const std::vector<ScriptValue>& args) const {
    CallFunction(*this, args, false);
}

std::optional<std::vector<ScriptValue>> ScriptFunction::CallForResultsWith(
    const std::vector<ScriptValue>& args) const {
    return CallFunction(*this, args, true);
}

ScriptValue ScriptTable::Get(const std::string& key) const {
    HostState& host = HostOf(RefAccess::Cell(*this), "table");
    ScriptValue value;
    RunProtected(host, [&](lua_State* L) {
        host.PushReference(L, *this);
        lua_pushlstring(L, key.data(), key.size());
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
        for (lua_Integer i = 1; i <= length; ++i) {
            lua_rawgeti(L, -1, i);
            elements.push_back(ReadValue(L, -1));
            lua_pop(L, 1);
        }
    });
    return elements;
}

}  // namespace zindle::lua
