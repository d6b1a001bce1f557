// Value conversion between ScriptValue and the runtime's stack.

#include <array>
#include <new>

#include "platform/lua/CallArgs.h"
#include "platform/lua/HostState.h"

namespace zindle::lua {

namespace {

// Registry keys and metatable tags (their addresses are the keys).
const char kValueTypeTag = 0;
// The address of this byte keys the metatable of native holders in the registry; its value is
// never read.
const char kNativeHolderMeta = 0;
// Name handed to CallArgs for functions pushed as plain values, which have no bound name of their
// own.
const std::string kNativeName = "native function";

// The order matters: these values index kValueTypeNames, kFieldKeys and HostState::valueTypeMetas,
// and are stored as the tag in each metatable.
enum ValueType { kVector2, kVector3, kColor, kQuaternion };
constexpr std::array<const char*, 4> kValueTypeNames{"Vector2", "Vector3", "Color", "Quaternion"};

// The field names of the value types, and each type's fields as indices into them.
constexpr std::array<const char*, 8> kFieldNames{"x", "y", "z", "w", "r", "g", "b", "a"};
// Rows follow ValueType, and -1 pads the shorter ones. The kColor row {4, 5, 6, 7} selects r, g,
// b, a; the kQuaternion row {0, 1, 2, 3} selects x, y, z, w.
constexpr std::array<std::array<int, 4>, 4> kFieldKeys{
    {{0, 1, -1, -1}, {0, 1, 2, -1}, {4, 5, 6, 7}, {0, 1, 2, 3}}};

// Reads a field raw, so no metamethod runs and a missing field gives `fallback`. `index` must be
// absolute, because the key is pushed before the table is accessed. A numeric string counts as a
// number: "3" reads as 3.
double GetNumber(lua_State* L, int index, const char* field, double fallback) {
    lua_pushstring(L, field);
    lua_rawget(L, index);
    int isNumber = 0;
    double value = lua_tonumberx(L, -1, &isNumber);
    lua_pop(L, 1);
    return isNumber ? value : fallback;
}

// Leaves one new table on the stack and needs three free slots on the way: table, key and value.
// `values` must follow the type's row in kFieldKeys and be no longer than its used part, or the
// lookup would reach a -1. OpenValueTypes must have filled the registry references first.
void PushValueType(lua_State* L, ValueType type, std::initializer_list<double> values) {
    const HostState& state = StateOf(L);
    lua_createtable(L, 0, static_cast<int>(values.size()));
    int i = 0;
    for (double value : values) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, state.valueTypeKeys[kFieldKeys[type][i++]]);
        lua_pushnumber(L, value);
        lua_rawset(L, -3);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, state.valueTypeMetas[type]);
    lua_setmetatable(L, -2);
}

// The value type of a table at `index`, or -1.
int ValueTypeOf(lua_State* L, int index) {
    // Nothing is pushed when there is no metatable, so there is nothing to pop on this path.
    if (!lua_getmetatable(L, index)) return -1;
    int type = -1;
    if (lua_rawgetp(L, -1, &kValueTypeTag) == LUA_TNUMBER) {
        type = static_cast<int>(lua_tointeger(L, -1));
    }
    // Drops both the tag and the metatable, whether or not the tag was a number.
    lua_pop(L, 2);
    return type;
}

// Copies the fields out, so later changes to the script's table don't reach the result. Missing
// fields become 0, except a color's a and a quaternion's w, which become 1: a Color table holding
// just r = 0.5 reads as (0.5, 0, 0, 1).
ScriptValue ReadValueType(lua_State* L, int index, int type) {
    switch (type) {
        case kVector2:
            return Vector2(GetNumber(L, index, "x", 0), GetNumber(L, index, "y", 0));
        case kVector3:
            return Vector3(GetNumber(L, index, "x", 0), GetNumber(L, index, "y", 0),
                           GetNumber(L, index, "z", 0));
        case kColor:
            return Color(GetNumber(L, index, "r", 0), GetNumber(L, index, "g", 0),
                         GetNumber(L, index, "b", 0), GetNumber(L, index, "a", 1));
        default:
            // The constructor takes w first, while PushValueType is given x, y, z, w.
            return Quaternion(static_cast<float>(GetNumber(L, index, "w", 1)),
                              static_cast<float>(GetNumber(L, index, "x", 0)),
                              static_cast<float>(GetNumber(L, index, "y", 0)),
                              static_cast<float>(GetNumber(L, index, "z", 0)));
    }
}

using NativeHolder = std::shared_ptr<const NativeFunction>;

// Ends the shared ownership that PushNative placed in the block; the runtime frees the block
// itself, so the destructor is called without a delete.
int NativeHolderGc(lua_State* L) {
    static_cast<NativeHolder*>(lua_touserdata(L, 1))->~NativeHolder();
    return 0;
}

// Entry point of the closures made by PushNative. The holder sits in the first upvalue, and the
// running closure keeps it alive, so a reference is enough. The arguments are converted in order,
// then InvokeNative runs the function and PushResults gives the result count the runtime expects.
int CallNativeFunction(lua_State* L) {
    const auto& holder = *static_cast<NativeHolder*>(lua_touserdata(L, lua_upvalueindex(1)));
    CallArgs args(kNativeName);
    int top = lua_gettop(L);
    for (int i = 1; i <= top; ++i) args.Add(ReadValue(L, i));
    InvokeNative(L, *holder, args);
    return PushResults(L, args);
}

// Wraps the function in a userdata that owns it and a closure over that userdata. Each push builds
// a new closure, so the same native function pushed twice compares unequal in a script.
void PushNative(lua_State* L, const ScriptValue& value) {
    void* memory = lua_newuserdatauv(L, sizeof(NativeHolder), 0);
    new (memory) NativeHolder(std::make_shared<const NativeFunction>(value.AsNative()));
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kNativeHolderMeta);
    // Set after the holder is constructed: if copying the function throws, the block has no __gc
    // yet and the collector won't destroy an object that was never built.
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, CallNativeFunction, 1);
}

// Pushes a copy first because RefTop pops what it takes; the value at `index` stays in place.
template <class R>
R MakeRef(lua_State* L, int index) {
    lua_pushvalue(L, index);
    return RefAccess::Make<R>(StateOf(L).RefTop(L));
}

}  // namespace

// Must run before any value type or native function is pushed, since it fills the references and
// the metatable they use. The stack ends as it began.
void OpenValueTypes(lua_State* L) {
    for (int type = kVector2; type <= kQuaternion; ++type) {
        lua_newtable(L);
        lua_pushinteger(L, type);
        lua_rawsetp(L, -2, &kValueTypeTag);
        // The metatable is its own __index, so functions that scripts add to the global Vector2
        // table, for example, are found on vector values.
        lua_pushvalue(L, -1);
        lua_setfield(L, -2, "__index");
        lua_pushstring(L, kValueTypeNames[type]);
        lua_setfield(L, -2, "__name");
        lua_pushvalue(L, -1);
        // luaL_ref pops the copy, leaving the original for lua_setglobal. As the registry keeps
        // the metatable, reassigning the global doesn't change what native values get.
        StateOf(L).valueTypeMetas[type] = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_setglobal(L, kValueTypeNames[type]);
    }
    for (std::size_t key = 0; key < kFieldNames.size(); ++key) {
        lua_pushstring(L, kFieldNames[key]);
        StateOf(L).valueTypeKeys[key] = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    lua_newtable(L);
    lua_pushcfunction(L, NativeHolderGc);
    // The runtime marks an object for finalization when its metatable is set, so __gc has to be in
    // place before the first holder gets this one.
    lua_setfield(L, -2, "__gc");
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kNativeHolderMeta);
}

// Reads two, three or four floats depending on `kind`, in the order x, y, z, w or r, g, b, a. It
// doesn't grow the stack: the caller provides the three slots PushValueType needs.
void PushValueComponents(lua_State* L, PlainResult::Kind kind, const float* components) {
    switch (kind) {
        case PlainResult::Kind::Vector2:
            PushValueType(L, kVector2, {components[0], components[1]});
            return;
        case PlainResult::Kind::Vector3:
            PushValueType(L, kVector3, {components[0], components[1], components[2]});
            return;
        case PlainResult::Kind::Color:
            PushValueType(L, kColor, {components[0], components[1], components[2], components[3]});
            return;
        default:
            PushValueType(L, kQuaternion,
                          {components[0], components[1], components[2], components[3]});
            return;
    }
}

bool PushPlainValue(lua_State* L, const ScriptValue& value) {
    switch (value.GetKind()) {
        case ScriptValue::Kind::Nil:
            lua_pushnil(L);
            return true;
        case ScriptValue::Kind::Boolean:
            lua_pushboolean(L, value.AsBool());
            return true;
        case ScriptValue::Kind::Integer:
            lua_pushinteger(L, value.AsInteger());
            return true;
        case ScriptValue::Kind::Number:
            lua_pushnumber(L, value.AsNumber());
            return true;
        // Strings are refused as well, since pushing one may allocate; such kinds go through
        // PushValue.
        default:
            return false;
    }
}

void PushValue(lua_State* L, const ScriptValue& value) {
    // Raises a runtime error when the stack can't grow, so this must run inside the runtime or a
    // protected call. Each nested array leaves its table on the stack while its elements are
    // pushed, so each recursion reserves its own room.
    luaL_checkstack(L, 4, "script value too deep");
    using Kind = ScriptValue::Kind;
    switch (value.GetKind()) {
        case Kind::Nil:
            lua_pushnil(L);
            return;
        case Kind::Boolean:
            lua_pushboolean(L, value.AsBool());
            return;
        case Kind::Integer:
            lua_pushinteger(L, value.AsInteger());
            return;
        case Kind::Number:
            lua_pushnumber(L, value.AsNumber());
            return;
        case Kind::String: {
            std::string_view text = value.StringView();
            lua_pushlstring(L, text.data(), text.size());
            return;
        }
        case Kind::Table:
            StateOf(L).PushReference(L, value.AsTable());
            return;
        case Kind::Function:
            StateOf(L).PushReference(L, value.AsFunction());
            return;
        case Kind::Reference:
            StateOf(L).PushReference(L, value.AsReference());
            return;
        case Kind::Object:
            PushObject(L, value.AsObject());
            return;
        case Kind::Array: {
            const auto& elements = value.Elements();
            lua_createtable(L, static_cast<int>(elements.size()), 0);
            for (std::size_t i = 0; i < elements.size(); ++i) {
                PushValue(L, elements[i]);
                // Pops the element and shifts to the script's base of 1: elements[0] lands at [1].
                // A nil element leaves a hole, so 1, nil, 3 fills [1] and [3].
                lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
            }
            return;
        }
        case Kind::Vector2: {
            auto v = value.AsVector2();
            PushValueType(L, kVector2, {v.x, v.y});
            return;
        }
        case Kind::Vector3: {
            auto v = value.AsVector3();
            PushValueType(L, kVector3, {v.x, v.y, v.z});
            return;
        }
        case Kind::Color: {
            auto c = value.AsColor();
            PushValueType(L, kColor, {c.r, c.g, c.b, c.a});
            return;
        }
        case Kind::Quaternion: {
            auto q = value.AsQuaternion();
            PushValueType(L, kQuaternion, {q.x, q.y, q.z, q.w});
            return;
        }
        case Kind::Native:
            PushNative(L, value);
            return;
    }
}

// Leaves the stack as it was. Not an exact mirror of PushValue: a pushed Array comes back as a
// table reference, and a pushed Native as a ScriptFunction.
ScriptValue ReadValue(lua_State* L, int index) {
    // The helpers below push before they use the index, which would make a relative one such as -1
    // point at the wrong value.
    index = lua_absindex(L, index);
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return {};
        case LUA_TBOOLEAN:
            return ScriptValue(lua_toboolean(L, index) != 0);
        case LUA_TNUMBER:
            // Keeps the subtype: 3 comes back as an integer, 3.0 as a number.
            if (lua_isinteger(L, index)) return ScriptValue(lua_tointeger(L, index));
            return ScriptValue(lua_tonumber(L, index));
        case LUA_TSTRING: {
            std::size_t size = 0;
            const char* text = lua_tolstring(L, index, &size);
            // Copied with its length, so embedded zero bytes survive and the result doesn't depend
            // on the runtime keeping its string.
            return ScriptValue(std::string(text, size));
        }
        case LUA_TTABLE: {
            int type = ValueTypeOf(L, index);
            // Tagged tables are copied by value; any other table is held by reference, so native
            // code sees the script's own table.
            if (type >= 0) return ReadValueType(L, index, type);
            return ScriptValue(MakeRef<ScriptTable>(L, index));
        }
        case LUA_TFUNCTION:
            return ScriptValue(MakeRef<ScriptFunction>(L, index));
        case LUA_TUSERDATA:
            if (ObjectRef* object = ToProxy(L, index)) return ScriptValue(*object);
            return ScriptValue(MakeRef<ScriptReference>(L, index));
        // Threads and light userdata have no native form and are kept as opaque references.
        default:
            return ScriptValue(MakeRef<ScriptReference>(L, index));
    }
}

}  // namespace zindle::lua
