// Native objects on the script side: one proxy per object, the class and instance metatables
// that dispatch member access to the bound classes, and the calls into bound members.

#include <array>
#include <cstdint>
#include <new>
#include <utility>

#include "platform/lua/CallArgs.h"
#include "platform/lua/FiniteNumbers.h"
#include "platform/lua/HostState.h"
#include "platform/lua/OverloadChoice.h"

namespace zindle::lua {

namespace {

// Registry keys (their addresses are the keys).
const char kEngineProxies = 0;
const char kMemoKeys = 0;
const char kPlainProxies = 0;
const char kInstanceMetas = 0;
const char kClassTables = 0;

// A proxy's userdata block.
struct ProxyBlock {
    std::uint64_t mark;
    ObjectRef object;
};

// The proxy at `index`, whose userdata block (lua_touserdata) is `memory`; nullptr for any
// other value. A light userdata has no length; any other full userdata has another size or no
// mark.
ObjectRef* ProxyAt(lua_State* L, int index, void* memory) {
    auto* block = static_cast<ProxyBlock*>(memory);
    if (block == nullptr || lua_rawlen(L, index) != sizeof(ProxyBlock) ||
        block->mark != StateOf(L).proxyMark) {
        return nullptr;
    }
    return &block->object;
}

const ClassInfo* UpvalueClass(lua_State* L) {
    return static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The key at `index` as text for messages.
std::string KeyText(lua_State* L, int index) {
    if (lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER) {
        return ErrorText(L, index);
    }
    return luaL_typename(L, index);
}

std::string_view KeyName(lua_State* L, int index) {
    std::size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    return {text, size};
}

bool IsInstanceOf(const ObjectRef& object, const ClassInfo& cls) {
    if (object.isEngine) {
        // The proxy's class was found from the object's own type: its bound bases are bases.
        if (cls.isInstance == nullptr) return false;
        return (object.cls != nullptr && object.cls->DerivesFrom(cls)) ||
               cls.isInstance(object.engine.Get());
    }
    return object.cls != nullptr && object.cls->DerivesFrom(cls);
}

// The most derived bound engine class the object is an instance of.
const ClassInfo* EngineClassOf(const BindingRegistry& registry, const ObjectRef& object) {
    Object* target = object.engine.Get();
    if (const ClassInfo* exact = registry.FindByTypeInfo(typeid(*target))) return exact;
    return registry.MostDerivedEngineClass(target, object.type);
}

const ClassInfo* ResolveClass(lua_State* L, const ObjectRef& object) {
    if (object.cls != nullptr) return object.cls;
    const BindingRegistry& registry = *StateOf(L).registry;
    return object.isEngine ? EngineClassOf(registry, object) : registry.FindByType(object.type);
}

void PushInstanceMeta(lua_State* L, const ClassInfo* cls) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kInstanceMetas);
    lua_rawgetp(L, -1, cls);
    lua_remove(L, -2);
}

// With the proxy table below it on top: replaces both with the object's proxy when it has one,
// seen now as `cls`; false, popping only the lookup, when it has none.
bool TakeKnownProxy(lua_State* L, const ClassInfo* cls, const std::shared_ptr<Object>* owned) {
    ObjectRef* existing = ToProxy(L, -1);
    if (existing == nullptr) {
        lua_pop(L, 1);
        return false;
    }
    // The same object seen later as a more derived class gets that class's members.
    if (cls != existing->cls && cls->DerivesFrom(*existing->cls)) {
        existing->cls = cls;
        PushInstanceMeta(L, cls);
        lua_setmetatable(L, -2);
    }
    if (owned != nullptr && *owned && !existing->owned) existing->owned = *owned;
    lua_remove(L, -2);
    return true;
}

// With the proxy table on top: replaces it with a new proxy of `object` as `cls`, entered in it.
void PushNewProxy(lua_State* L, const ObjectRef& object, const ClassInfo* cls) {
    auto* block = static_cast<ProxyBlock*>(lua_newuserdatauv(L, sizeof(ProxyBlock), 0));
    ObjectRef* proxy = new (&block->object) ObjectRef(object);
    proxy->cls = cls;
    block->mark = StateOf(L).proxyMark;
    PushInstanceMeta(L, cls);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    if (object.isEngine) {
        lua_rawseti(L, -3, static_cast<lua_Integer>(object.engine.Get()->InstanceId()));
    } else {
        lua_rawsetp(L, -3, object.Address());
    }
    lua_remove(L, -2);
}

[[noreturn]] void RaiseUnboundClass(lua_State* L, std::type_index type) {
    RaiseError(L, "no script class is bound for " + StateOf(L).registry->NameOf(type));
}

// An engine object returned as `type`, as PushObject pushes it, without making its ObjectRef
// unless it has no proxy yet.
void PushEngineObject(lua_State* L, Object& target, const std::type_info& type) {
    if (target.IsDestroyed()) {
        lua_pushnil(L);
        return;
    }
    const BindingRegistry& registry = *StateOf(L).registry;
    const ClassInfo* cls = registry.FindByTypeInfo(typeid(target));
    if (cls == nullptr) cls = registry.MostDerivedEngineClass(&target, type);
    if (cls == nullptr) RaiseUnboundClass(L, type);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kEngineProxies);
    lua_rawgeti(L, -1, static_cast<lua_Integer>(target.InstanceId()));
    if (TakeKnownProxy(L, cls, nullptr)) return;
    std::shared_ptr<Object> shared = target.weak_from_this().lock();
    if (shared == nullptr) RaiseError(L, "an engine object without an owner reached a script");
    ObjectRef object;
    object.engine = Handle<Object>(shared);
    object.type = type;
    PushNewProxy(L, object, cls);
}

// The kinds of PlainResult that build something: out of line, so that pushing a plain value
// stays a few instructions.
[[gnu::noinline]] void PushBuiltResult(lua_State* L, const PlainResult& result) {
    if (result.kind == PlainResult::Kind::Object) {
        PushEngineObject(L, *result.engine.object, *result.engine.type);
    } else {
        PushValueComponents(L, result.kind, result.components);
    }
}

inline void PushPlainResult(lua_State* L, const PlainResult& result) {
    using Kind = PlainResult::Kind;
    switch (result.kind) {
        case Kind::Nil:
            lua_pushnil(L);
            return;
        case Kind::Boolean:
            lua_pushboolean(L, result.boolean);
            return;
        case Kind::Integer:
            lua_pushinteger(L, result.integer);
            return;
        case Kind::Number:
            lua_pushnumber(L, result.number);
            return;
        default:
            PushBuiltResult(L, result);
            return;
    }
}

// `self` is the receiver's proxy object (nullptr for a static member); `engine` is its live
// engine object, when it has one.
void CallGetter(lua_State* L, const MemberInfo& member, const ObjectRef* self,
                Object* engine = nullptr) {
    if (member.plainGetter && !member.isStatic && engine != nullptr) {
        PlainResult value;
        InvokeGuarded(L, member.displayName,
                      [&] { value = member.plainGetter(*engine, member.displayName); });
        PushPlainResult(L, value);
        return;
    }
    CallArgs args(member.displayName);
    if (!member.isStatic && self != nullptr) args.SetSelf(*self);
    InvokeNative(L, member.getter, args);
    if (args.Results().empty()) {
        lua_pushnil(L);
    } else if (!PushPlainValue(L, args.Results().front())) {
        PushValue(L, args.Results().front());
    }
}

void CallSetter(lua_State* L, const MemberInfo& member, const ObjectRef* self, int valueIndex) {
    if (!member.setter) RaiseError(L, "property " + member.displayName + " is read-only");
    ScriptValue value = ReadValue(L, valueIndex);
    if (member.setterParam && member.setterParam->match(value) == kNoMatch) {
        RaiseError(L, "invalid value for property " + member.displayName + ": expected " +
                          member.setterParam->name(*StateOf(L).registry) + ", got " +
                          value.KindName());
    }
    if (auto problem = NonFiniteProblem(value))
        RaiseError(L, "invalid value for property " + member.displayName + ": " + *problem);
    CallArgs args(member.displayName);
    if (!member.isStatic && self != nullptr) args.SetSelf(*self);
    args.Add(std::move(value));
    InvokeNative(L, member.setter, args);
}

// A plain call takes at most this many arguments; more go the general way.
constexpr int kMaxPlainArguments = 8;

// Reads the arguments from `first` on as plain values; false when one is of another kind.
// A number the engine refuses also sends the call the general way, which raises the error.
bool ReadPlainArguments(lua_State* L, int first, int count, ScriptFunction::PlainArg* args) {
    for (int i = 0; i < count; ++i) {
        if (!ReadPlainArg(L, first + i, args[i])) return false;
        if (args[i].kind == ScriptFunction::PlainArg::Kind::Number &&
            !IsEngineNumber(args[i].number))
            return false;
    }
    return true;
}

// Every number a method of an engine class takes must be one the engine can hold.
void CheckEngineNumbers(lua_State* L, const MemberInfo& member, const CallArgs& args) {
    if (member.owner == nullptr || !member.owner->isEngine) return;
    for (int i = 0; i < args.Count(); ++i) {
        if (auto problem = NonFiniteProblem(args[i]))
            RaiseError(L, "invalid arguments to method: " + member.displayName + ": argument #" +
                              std::to_string(i + 1) + " " + *problem);
    }
}

// The fast way of an instance method with one overload that runs on plain values: no CallArgs,
// no overload choice. Returns the number of results, or -1 when the call must go the general
// way (which then gives every message and conversion); nothing has run in that case.
int CallPlainMethod(lua_State* L, const MemberInfo& member, const PlainMethod& method) {
    HostState& state = StateOf(L);
    void* memory = lua_touserdata(L, 1);
    ObjectRef* self = nullptr;
    if (memory != nullptr && memory == state.lookedUpBlock && &member == state.lookedUpMethod) {
        // The proxy that the lookup of this method checked, alive since: it is on the stack.
        self = &static_cast<ProxyBlock*>(memory)->object;
    } else {
        self = ProxyAt(L, 1, memory);
        if (self == nullptr || !IsInstanceOf(*self, *member.owner)) return -1;
    }
    if (!self->isEngine) return -1;
    // The receiver must not be freed by the call it receives (a method destroying its object).
    std::shared_ptr<Object> pinned = self->engine.Lock();
    if (pinned == nullptr) return -1;
    Object* engine = pinned.get();
    int count = lua_gettop(L) - 1;
    ScriptFunction::PlainArg args[kMaxPlainArguments];
    if (count > kMaxPlainArguments || !ReadPlainArguments(L, 2, count, args)) return -1;
    PlainOutcome outcome = PlainOutcome::NotTaken;
    PlainResult result;
    InvokeGuarded(L, member.displayName, [&] {
        outcome =
            method(*engine, args, static_cast<std::size_t>(count), member.displayName, result);
    });
    switch (outcome) {
        case PlainOutcome::NotTaken:
            return -1;
        case PlainOutcome::NoValue:
            return 0;
        case PlainOutcome::Value:
            break;
    }
    // The receiver is still pinned: an object the method returned is pushed before anything
    // else can run.
    PushPlainResult(L, result);
    return 1;
}

// Calls a bound method or constructor with the arguments on the stack (receiver first for
// instance methods).
int CallMember(lua_State* L, const MemberInfo& member) {
    CallArgs args(member.displayName);
    int first = 1;
    if (!member.isStatic) {
        ObjectRef* self = ToProxy(L, 1);
        if (self != nullptr) {
            args.SetSelf(*self);  // pins it, which also tells whether it is still there
            if (!args.SelfAlive()) RaiseNilIndex(L, member.name);
        }
        if (self == nullptr || !IsInstanceOf(*self, *member.owner)) {
            RaiseError(L, "invalid arguments to method: " + member.displayName +
                              ": self expected " + member.owner->name + ", got " +
                              ReadValue(L, 1).KindName() + " (call it with ':')");
        }
        first = 2;
    }
    int top = lua_gettop(L);
    for (int i = first; i <= top; ++i) {
        // Plain arguments are read in place; ReadValue makes everything else.
        switch (lua_type(L, i)) {
            case LUA_TNIL:
                args.AddPlain();
                break;
            case LUA_TBOOLEAN:
                args.AddPlain(lua_toboolean(L, i) != 0);
                break;
            case LUA_TNUMBER:
                if (lua_isinteger(L, i)) {
                    args.AddPlain(static_cast<std::int64_t>(lua_tointeger(L, i)));
                } else {
                    args.AddPlain(static_cast<double>(lua_tonumber(L, i)));
                }
                break;
            default:
                args.Add(ReadValue(L, i));
        }
    }
    const Overload* overload = ChooseOverload(member, args);
    if (overload == nullptr) {
        RaiseError(L, InvalidArgumentsMessage(member, args, *StateOf(L).registry));
    }
    CheckEngineNumbers(L, member, args);
    InvokeNative(L, overload->invoke, args);
    return PushResults(L, args);
}

// Out of line, so that each slot function below stays a jump to it.
[[gnu::noinline]] int RunMemberFunction(lua_State* L, const MemberInfo& member) {
    if (member.overloads.size() == 1 && member.overloads.front().plain) {
        int results = CallPlainMethod(L, member, member.overloads.front().plain);
        if (results >= 0) return results;
    }
    return CallMember(L, member);
}

// The function of a member past the last slot: the member is its upvalue.
int MemberFunction(lua_State* L) {
    return RunMemberFunction(
        L, *static_cast<const MemberInfo*>(lua_touserdata(L, lua_upvalueindex(1))));
}

// The functions of the first members a host binds, one per slot: each finds its member in the
// host's slot table, which costs a few loads where reading an upvalue costs a call into the
// runtime.
template <std::size_t Slot>
int SlotMemberFunction(lua_State* L) {
    return RunMemberFunction(L, *StateOf(L).slotMembers[Slot]);
}

template <std::size_t... Slot>
constexpr std::array<lua_CFunction, sizeof...(Slot)> MakeSlotFunctions(
    std::index_sequence<Slot...>) {
    return {&SlotMemberFunction<Slot>...};
}

constexpr auto kSlotFunctions = MakeSlotFunctions(std::make_index_sequence<kMemberSlots>{});

// The instance __index's upvalue keeps the key of each memo slot at slot + 1, so that the key's
// address cannot be reused while the memo names it.
lua_Integer MemoKeyIndex(std::size_t slot) {
    return static_cast<lua_Integer>(slot + 1);
}

// The member the string key at 2 finds on `cls`, or nullptr; remembered in the memo.
const MemberInfo* FindMember(lua_State* L, const ClassInfo& cls) {
    std::size_t size = 0;
    const char* text = lua_tolstring(L, 2, &size);
    std::string_view name(text, size);
    const MemberInfo* member = cls.Find(name, false);
    if (member == nullptr) member = cls.Find(name, true);
    if (member == nullptr) return nullptr;
    const void* key = lua_topointer(L, 2);
    std::size_t slot = MemberMemo::Slot(&cls, key);
    MemberMemo& memo = StateOf(L).memberMemo;
    memo.Forget(slot);
    lua_pushvalue(L, 2);
    lua_rawseti(L, lua_upvalueindex(1), MemoKeyIndex(slot));
    memo.Remember(&cls, key, cls.registry->Generation(), member);
    return member;
}

// Methods and properties of a proxy. A key the memo knows is a string and needs no check.
int InstanceIndex(lua_State* L) {
    void* memory = lua_touserdata(L, 1);
    HostState& state = StateOf(L);
    // The block the last lookup checked is a proxy until it is collected (see ProxyGc).
    ObjectRef* self = memory != nullptr && memory == state.lookedUpBlock
                          ? &static_cast<ProxyBlock*>(memory)->object
                          : ProxyAt(L, 1, memory);
    if (self == nullptr) return 0;
    const ClassInfo& cls = *self->cls;
    const void* key = lua_topointer(L, 2);
    const MemberInfo* member = state.memberMemo.Find(&cls, key, cls.registry->Generation());
    if (member == nullptr && lua_type(L, 2) != LUA_TSTRING) return 0;
    // Peeked, not pinned: a getter that runs code pins the receiver itself.
    Object* engine = self->isEngine ? self->engine.Peek() : nullptr;
    if (self->isEngine ? engine == nullptr : !self->IsAlive()) {
        RaiseNilIndex(L, std::string(KeyName(L, 2)));
    }
    if (member == nullptr) {
        member = FindMember(L, cls);
        if (member == nullptr) return 0;
    }
    if (member->type == MemberInfo::Type::Method) {
        // Held references sit in the registry's array part (see ScriptHost): found by index.
        lua_rawgeti(L, LUA_REGISTRYINDEX, member->functionRef);
        state.lookedUpBlock = memory;
        state.lookedUpMethod = member;
        return 1;
    }
    // Noted before the getter runs: it may look up other members, and no method is handed out.
    state.lookedUpBlock = memory;
    state.lookedUpMethod = nullptr;
    CallGetter(L, *member, self, engine);
    return 1;
}

int InstanceNewIndex(lua_State* L) {
    ObjectRef* self = ToProxy(L, 1);
    std::string key = KeyText(L, 2);
    if (!self->IsAlive()) RaiseNilIndex(L, key);
    const ClassInfo* cls = self->cls;
    const MemberInfo* member = cls->Find(key, false);
    if (member == nullptr) member = cls->Find(key, true);
    if (member == nullptr) RaiseError(L, "member " + cls->name + "." + key + " does not exist");
    if (member->type == MemberInfo::Type::Method) {
        RaiseError(L, "method " + member->displayName + " cannot be assigned");
    }
    CallSetter(L, *member, self, 3);
    return 0;
}

int ProxyEquals(lua_State* L) {
    ObjectRef* a = ToProxy(L, 1);
    ObjectRef* b = ToProxy(L, 2);
    lua_pushboolean(L, a != nullptr && b != nullptr && a->Address() == b->Address());
    return 1;
}

int ProxyToString(lua_State* L) {
    ObjectRef* self = ToProxy(L, 1);
    if (!self->IsAlive()) {
        lua_pushfstring(L, "nil (destroyed %s)", self->cls->name.c_str());
    } else if (self->isEngine) {
        lua_pushfstring(L, "%s: %s", self->cls->name.c_str(),
                        self->engine.Get()->GetName().c_str());
    } else {
        lua_pushfstring(L, "%s: %p", self->cls->name.c_str(), self->Address());
    }
    return 1;
}

int ProxyGc(lua_State* L) {
    void* memory = lua_touserdata(L, 1);
    if (ObjectRef* self = ProxyAt(L, 1, memory)) {
        self->~ObjectRef();
        static_cast<ProxyBlock*>(memory)->mark = 0;
        HostState& state = StateOf(L);
        if (state.lookedUpBlock == memory) state.lookedUpBlock = nullptr;
    }
    return 0;
}

int ClassIndex(lua_State* L) {
    const ClassInfo* cls = UpvalueClass(L);
    if (lua_type(L, 2) != LUA_TSTRING) return 0;
    std::string_view name = KeyName(L, 2);
    if (const MemberInfo* member = cls->Find(name, true)) {
        if (member->type == MemberInfo::Type::Property) {
            CallGetter(L, *member, nullptr);
            return 1;
        }
        lua_rawgeti(L, LUA_REGISTRYINDEX, member->functionRef);
        lua_pushvalue(L, 2);
        lua_pushvalue(L, -2);
        lua_rawset(L, 1);  // later lookups find the static method at once
        return 1;
    }
    if (const MemberInfo* member = cls->Find(name, false)) {
        if (member->type == MemberInfo::Type::Method) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, member->functionRef);
            return 1;
        }
        return 0;
    }
    if (name == "New" && cls->constructor) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, cls->constructor->functionRef);
        return 1;
    }
    return 0;
}

int ClassNewIndex(lua_State* L) {
    const ClassInfo* cls = UpvalueClass(L);
    std::string key = KeyText(L, 2);
    const MemberInfo* member = cls->Find(key, true);
    if (member == nullptr) RaiseError(L, "member " + cls->name + "." + key + " does not exist");
    if (member->type == MemberInfo::Type::Method) {
        RaiseError(L, "method " + member->displayName + " cannot be assigned");
    }
    CallSetter(L, *member, nullptr, 3);
    return 0;
}

int ClassCall(lua_State* L) {
    const ClassInfo* cls = UpvalueClass(L);
    if (!cls->constructor) RaiseError(L, "class " + cls->fullName + " has no constructor");
    lua_remove(L, 1);
    return CallMember(L, *cls->constructor);
}

int ClassToString(lua_State* L) {
    lua_pushfstring(L, "class %s", UpvalueClass(L)->fullName.c_str());
    return 1;
}

int IsNull(lua_State* L) {
    bool null = lua_isnoneornil(L, 1);
    if (ObjectRef* object = ToProxy(L, 1)) null = !object->IsAlive();
    lua_pushboolean(L, null);
    return 1;
}

void NewWeakTable(lua_State* L, const void* key) {
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_rawsetp(L, LUA_REGISTRYINDEX, key);
}

void SetClosure(lua_State* L, const ClassInfo& cls, const char* field, lua_CFunction function) {
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(&cls));
    lua_pushcclosure(L, function, 1);
    lua_setfield(L, -2, field);
}

}  // namespace

ObjectRef* ToProxy(lua_State* L, int index) {
    return ProxyAt(L, index, lua_touserdata(L, index));
}

void PushObject(lua_State* L, const ObjectRef& object) {
    if (!object.IsAlive()) {
        lua_pushnil(L);
        return;
    }
    const ClassInfo* cls = ResolveClass(L, object);
    if (cls == nullptr) RaiseUnboundClass(L, object.type);
    lua_rawgetp(L, LUA_REGISTRYINDEX, object.isEngine ? &kEngineProxies : &kPlainProxies);
    if (object.isEngine) {
        lua_rawgeti(L, -1, static_cast<lua_Integer>(object.engine.Get()->InstanceId()));
    } else {
        lua_rawgetp(L, -1, object.Address());
    }
    if (TakeKnownProxy(L, cls, &object.owned)) return;
    PushNewProxy(L, object, cls);
}

void OpenBindingSupport(lua_State* L) {
    NewWeakTable(L, &kEngineProxies);
    NewWeakTable(L, &kPlainProxies);
    lua_createtable(L, static_cast<int>(MemberMemo::kSize), 0);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kMemoKeys);
    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kInstanceMetas);
    lua_newtable(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kClassTables);

    // Plain nil keeps no metatable: the runtime's own message names what was nil ("attempt to
    // index a nil value (field 'missing')"), which a metamethod could not know.
    lua_pushcfunction(L, IsNull);
    lua_setglobal(L, "IsNull");
}

void CreateClassTables(lua_State* L, const ClassInfo& cls, std::string_view module) {
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kInstanceMetas);
    lua_newtable(L);
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kMemoKeys);
    lua_pushcclosure(L, InstanceIndex, 1);
    lua_setfield(L, -2, "__index");
    SetClosure(L, cls, "__newindex", InstanceNewIndex);
    lua_pushcfunction(L, ProxyEquals);
    lua_setfield(L, -2, "__eq");
    lua_pushcfunction(L, ProxyToString);
    lua_setfield(L, -2, "__tostring");
    lua_pushcfunction(L, ProxyGc);
    lua_setfield(L, -2, "__gc");
    lua_pushstring(L, cls.fullName.c_str());
    lua_setfield(L, -2, "__name");
    lua_rawsetp(L, -2, &cls);
    lua_pop(L, 1);

    lua_rawgetp(L, LUA_REGISTRYINDEX, &kClassTables);
    lua_newtable(L);
    lua_newtable(L);
    SetClosure(L, cls, "__index", ClassIndex);
    SetClosure(L, cls, "__newindex", ClassNewIndex);
    SetClosure(L, cls, "__call", ClassCall);
    SetClosure(L, cls, "__tostring", ClassToString);
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, &cls);
    PushModuleTable(L, module);
    lua_pushstring(L, cls.name.c_str());
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 3);
}

int MakeMemberFunction(lua_State* L, const MemberInfo& member) {
    std::vector<const MemberInfo*>& slots = StateOf(L).slotMembers;
    if (slots.size() < kSlotFunctions.size()) {
        lua_pushcfunction(L, kSlotFunctions[slots.size()]);
        slots.push_back(&member);
    } else {
        lua_pushlightuserdata(L, const_cast<MemberInfo*>(&member));
        lua_pushcclosure(L, MemberFunction, 1);
    }
    return luaL_ref(L, LUA_REGISTRYINDEX);
}

void PushModuleTable(lua_State* L, std::string_view module) {
    lua_pushglobaltable(L);
    while (!module.empty()) {
        std::size_t dot = module.find('.');
        std::string step(module.substr(0, dot));
        module = dot == std::string_view::npos ? std::string_view() : module.substr(dot + 1);
        lua_pushstring(L, step.c_str());
        if (lua_rawget(L, -2) != LUA_TTABLE) {
            if (!lua_isnil(L, -1)) RaiseError(L, "module step " + step + " is not a table");
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushstring(L, step.c_str());
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        }
        lua_remove(L, -2);
    }
}

}  // namespace zindle::lua
