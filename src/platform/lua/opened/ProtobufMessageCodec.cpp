// Protocol-buffer messages for scripts, read and written through descriptors loaded at run time:
// Lua tables on one side, the wire format on the other; faults in the script's data raise Lua
// errors naming the type and field.

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include <memory>

#include "platform/lua/opened/MessageCodec.h"

namespace zindle::lua {

namespace {

namespace gpb = google::protobuf;
using Field = gpb::FieldDescriptor;

// The outermost message is depth 0, so 100 messages may nest below it and the next one raises an
// error.
constexpr int kMaxMessageDepth = 100;

// Keeps the first error the pool reports, with the element it concerns.
class FirstErrorCollector : public gpb::DescriptorPool::ErrorCollector {
  public:
    void AddError(const std::string& filename, const std::string& element_name, const gpb::Message*,
                  ErrorLocation, const std::string& message) override {
        if (first.empty()) first = filename + ": " + element_name + ": " + message;
    }
    std::string first;
};

// Descriptors may spell a full name as ".game.Login" while the pool looks up "game.Login". The
// result points into the caller's characters and lives no longer than they do.
std::string_view WithoutLeadingDot(std::string_view name) {
    if (!name.empty() && name.front() == '.') name.remove_prefix(1);
    return name;
}

// The refused value must still be on top of the stack, since the message reports the type found
// there. Being noreturn, it lets the callers use the checked value straight after the test.
[[noreturn]] void RaiseFieldError(lua_State* L, const Field* field, const char* expected) {
    luaL_error(L, "field '%s' expects %s, got %s", field->full_name().c_str(), expected,
               luaL_typename(L, -1));
    std::abort();  // luaL_error does not return
}

lua_Integer CheckInteger(lua_State* L, const Field* field) {
    int isInteger = 0;
    lua_Integer value = lua_tointegerx(L, -1, &isInteger);
    // The type test is needed besides the conversion, because Lua also converts numeric strings: 5
    // and 5.0 pass as 5, while "5" and 5.5 are refused.
    if (!isInteger || lua_type(L, -1) != LUA_TNUMBER) RaiseFieldError(L, field, "an integer");
    return value;
}

double CheckNumber(lua_State* L, const Field* field) {
    if (lua_type(L, -1) != LUA_TNUMBER) RaiseFieldError(L, field, "a number");
    return lua_tonumber(L, -1);
}

std::string CheckString(lua_State* L, const Field* field) {
    // A number is refused before lua_tolstring sees it, as that call would turn the number on the
    // stack into a string in place. The explicit size keeps zero bytes inside the data.
    if (lua_type(L, -1) != LUA_TSTRING) RaiseFieldError(L, field, "a string");
    size_t size = 0;
    const char* data = lua_tolstring(L, -1, &size);
    return std::string(data, size);
}

// A string is looked up by name and an integer by number, and either must be declared in the enum.
// A float such as 1.0 is refused, because lua_isinteger tests how the number is stored and not its
// value.
int CheckEnum(lua_State* L, const Field* field) {
    const gpb::EnumValueDescriptor* value = nullptr;
    if (lua_type(L, -1) == LUA_TSTRING) {
        value = field->enum_type()->FindValueByName(lua_tostring(L, -1));
    } else if (lua_isinteger(L, -1)) {
        value = field->enum_type()->FindValueByNumber(static_cast<int>(lua_tointeger(L, -1)));
    } else {
        RaiseFieldError(L, field, "an enum name or number");
    }
    if (value == nullptr) RaiseFieldError(L, field, "a value of its enum");
    return value->number();
}

void WriteMessage(lua_State* L, gpb::Message& message, int index, int depth);

// Sets (or, for a repeated field, appends) the value on top of the stack.
void WriteValue(lua_State* L, gpb::Message& message, const Field* field, int depth) {
    // The value stays on the stack in every case; the caller pops it. Repeated fields must go
    // through the Add calls, as reflection refuses the Set calls for them.
    const gpb::Reflection* r = message.GetReflection();
    const bool repeated = field->is_repeated();
    switch (field->cpp_type()) {
        case Field::CPPTYPE_INT32: {
            auto v = static_cast<std::int32_t>(CheckInteger(L, field));
            repeated ? r->AddInt32(&message, field, v) : r->SetInt32(&message, field, v);
            break;
        }
        case Field::CPPTYPE_INT64: {
            auto v = static_cast<std::int64_t>(CheckInteger(L, field));
            repeated ? r->AddInt64(&message, field, v) : r->SetInt64(&message, field, v);
            break;
        }
        case Field::CPPTYPE_UINT32: {
            auto v = static_cast<std::uint32_t>(CheckInteger(L, field));
            repeated ? r->AddUInt32(&message, field, v) : r->SetUInt32(&message, field, v);
            break;
        }
        case Field::CPPTYPE_UINT64: {
            // A negative integer keeps its 64 bits, so -1 is written as 2^64-1. This mirrors
            // PushValue, and such values survive a decode followed by an encode.
            auto v = static_cast<std::uint64_t>(CheckInteger(L, field));
            repeated ? r->AddUInt64(&message, field, v) : r->SetUInt64(&message, field, v);
            break;
        }
        case Field::CPPTYPE_DOUBLE: {
            double v = CheckNumber(L, field);
            repeated ? r->AddDouble(&message, field, v) : r->SetDouble(&message, field, v);
            break;
        }
        case Field::CPPTYPE_FLOAT: {
            // Narrowing to float loses digits: 0.1 is stored as the nearest float and decodes as
            // about 0.1000000015.
            auto v = static_cast<float>(CheckNumber(L, field));
            repeated ? r->AddFloat(&message, field, v) : r->SetFloat(&message, field, v);
            break;
        }
        case Field::CPPTYPE_BOOL: {
            // Lua counts everything but nil and false as true, so without this test 0 or "false"
            // would be written as true.
            if (!lua_isboolean(L, -1)) RaiseFieldError(L, field, "a boolean");
            bool v = lua_toboolean(L, -1) != 0;
            repeated ? r->AddBool(&message, field, v) : r->SetBool(&message, field, v);
            break;
        }
        case Field::CPPTYPE_ENUM: {
            int v = CheckEnum(L, field);
            repeated ? r->AddEnumValue(&message, field, v) : r->SetEnumValue(&message, field, v);
            break;
        }
        case Field::CPPTYPE_STRING: {
            // Fields declared as bytes arrive here too, since string and bytes share this C++
            // type.
            std::string v = CheckString(L, field);
            repeated ? r->AddString(&message, field, std::move(v))
                     : r->SetString(&message, field, std::move(v));
            break;
        }
        case Field::CPPTYPE_MESSAGE: {
            if (!lua_istable(L, -1)) RaiseFieldError(L, field, "a table");
            // Both calls create the inner message at once and leave it owned by the outer one, so
            // an empty table still marks the field as present.
            gpb::Message* inner =
                repeated ? r->AddMessage(&message, field) : r->MutableMessage(&message, field);
            // The inner table is passed by its absolute position, because WriteMessage pushes
            // values and a relative index would then point elsewhere. Only this step raises the
            // depth.
            WriteMessage(L, *inner, lua_gettop(L), depth + 1);
            break;
        }
    }
}

// A map field is a table of key to value; each pair becomes one entry message.
void WriteMap(lua_State* L, gpb::Message& message, const Field* field, int depth) {
    // On the wire a map is a repeated field of entry messages, each with a key and a value, so
    // pairs are appended like elements of an array.
    const gpb::Descriptor* entry = field->message_type();
    int table = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        gpb::Message* pair = message.GetReflection()->AddMessage(&message, field);
        // lua_next leaves the value on top with its key below, and WriteValue reads the top, so
        // the value is written first.
        WriteValue(L, *pair, entry->map_value(), depth);
        lua_pop(L, 1);
        // The key is written from a copy. The original must stay on top, untouched, after the pop,
        // because lua_next uses it to find the following pair.
        lua_pushvalue(L, -1);
        WriteValue(L, *pair, entry->map_key(), depth);
        lua_pop(L, 1);
    }
}

void WriteMessage(lua_State* L, gpb::Message& message, int index, int depth) {
    const gpb::Descriptor* type = message.GetDescriptor();
    // As deep as the parser reads back; a table holding itself would never end.
    if (depth > kMaxMessageDepth) {
        luaL_error(L, "message '%s' nests too deeply", type->full_name().c_str());
    }
    // Each level keeps its field value, and for a map or an array also a key or an element, on the
    // stack while deeper levels run. Lua guarantees a C function only 20 free slots, so every
    // level asks for its own.
    luaL_checkstack(L, 6, "message nesting");
    // The descriptor drives the loop, not the table: keys that name no field are ignored without
    // an error, and a nil field stays unset.
    for (int i = 0; i < type->field_count(); ++i) {
        const Field* field = type->field(i);
        lua_getfield(L, index, field->name().c_str());
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            continue;
        }
        if (field->is_map()) {
            if (!lua_istable(L, -1)) RaiseFieldError(L, field, "a table");
            WriteMap(L, message, field, depth);
        } else if (field->is_repeated()) {
            if (!lua_istable(L, -1)) RaiseFieldError(L, field, "an array");
            // Elements are read from 1 up to the raw length. A nil met inside that range is not
            // skipped; WriteValue raises an error for it, as for any other wrong type.
            auto count = static_cast<lua_Integer>(lua_rawlen(L, -1));
            for (lua_Integer n = 1; n <= count; ++n) {
                lua_rawgeti(L, -1, n);
                WriteValue(L, message, field, depth);
                lua_pop(L, 1);
            }
        } else {
            WriteValue(L, message, field, depth);
        }
        lua_pop(L, 1);
    }
}

void PushMessage(lua_State* L, const gpb::Message& message);

// Pushes one value of a field; `at` is its index when the field is repeated.
void PushValue(lua_State* L, const gpb::Message& message, const Field* field, int at) {
    // Exactly one value is pushed whatever the type, which PushField relies on when it stores by
    // fixed stack positions. For a field that is not repeated, `at` is ignored.
    const gpb::Reflection* r = message.GetReflection();
    const bool repeated = field->is_repeated();
    switch (field->cpp_type()) {
        case Field::CPPTYPE_INT32:
            lua_pushinteger(L, repeated ? r->GetRepeatedInt32(message, field, at)
                                        : r->GetInt32(message, field));
            break;
        case Field::CPPTYPE_INT64:
            lua_pushinteger(L, repeated ? r->GetRepeatedInt64(message, field, at)
                                        : r->GetInt64(message, field));
            break;
        case Field::CPPTYPE_UINT32:
            lua_pushinteger(L, repeated ? r->GetRepeatedUInt32(message, field, at)
                                        : r->GetUInt32(message, field));
            break;
        case Field::CPPTYPE_UINT64:
            // Values past 2^63 come out as the negative integer of the same 64 bits.
            lua_pushinteger(
                L, static_cast<lua_Integer>(repeated ? r->GetRepeatedUInt64(message, field, at)
                                                     : r->GetUInt64(message, field)));
            break;
        case Field::CPPTYPE_DOUBLE:
            lua_pushnumber(L, repeated ? r->GetRepeatedDouble(message, field, at)
                                       : r->GetDouble(message, field));
            break;
        case Field::CPPTYPE_FLOAT:
            lua_pushnumber(L, repeated ? r->GetRepeatedFloat(message, field, at)
                                       : r->GetFloat(message, field));
            break;
        case Field::CPPTYPE_BOOL:
            lua_pushboolean(
                L, repeated ? r->GetRepeatedBool(message, field, at) : r->GetBool(message, field));
            break;
        case Field::CPPTYPE_ENUM: {
            int number = repeated ? r->GetRepeatedEnumValue(message, field, at)
                                  : r->GetEnumValue(message, field);
            // An open enum can hold a number that this descriptor does not declare. It comes out
            // as a plain integer instead of a name, and CheckEnum refuses that integer when it is
            // encoded again.
            const gpb::EnumValueDescriptor* value = field->enum_type()->FindValueByNumber(number);
            if (value != nullptr) {
                lua_pushstring(L, value->name().c_str());
            } else {
                lua_pushinteger(L, number);
            }
            break;
        }
        case Field::CPPTYPE_STRING: {
            // The returned reference may point into `scratch`, so it has to outlive the push,
            // which copies the bytes into Lua.
            std::string scratch;
            const std::string& v = repeated
                                       ? r->GetRepeatedStringReference(message, field, at, &scratch)
                                       : r->GetStringReference(message, field, &scratch);
            lua_pushlstring(L, v.data(), v.size());
            break;
        }
        case Field::CPPTYPE_MESSAGE:
            PushMessage(L, repeated ? r->GetRepeatedMessage(message, field, at)
                                    : r->GetMessage(message, field));
            break;
    }
}

void PushField(lua_State* L, const gpb::Message& message, const Field* field) {
    if (!field->is_repeated()) {
        PushValue(L, message, field, 0);
        return;
    }
    int count = message.GetReflection()->FieldSize(message, field);
    // The count goes to the array part for a list and to the hash part for a map, so the table
    // need not grow while it is filled.
    lua_createtable(L, field->is_map() ? 0 : count, field->is_map() ? count : 0);
    for (int i = 0; i < count; ++i) {
        if (field->is_map()) {
            const gpb::Message& pair =
                message.GetReflection()->GetRepeatedMessage(message, field, i);
            const gpb::Descriptor* entry = field->message_type();
            // With the key and then the value pushed, the table is at -3, and lua_rawset pops
            // both. Map keys can only be integers, booleans or strings, so the nil and NaN keys
            // that Lua refuses cannot occur.
            PushValue(L, pair, entry->map_key(), 0);
            PushValue(L, pair, entry->map_value(), 0);
            lua_rawset(L, -3);
        } else {
            PushValue(L, message, field, i);
            // Reflection counts from 0 and Lua arrays from 1, so element 0 is stored at index 1.
            lua_rawseti(L, -2, i + 1);
        }
    }
}

void PushMessage(lua_State* L, const gpb::Message& message) {
    luaL_checkstack(L, 6, "message nesting");
    std::vector<const Field*> fields;
    // ListFields returns only the fields that are set. An empty repeated field, or a proto3 number
    // without presence that equals 0, is therefore missing from the table and reads as nil in the
    // script.
    message.GetReflection()->ListFields(message, &fields);
    lua_createtable(L, 0, static_cast<int>(fields.size()));
    for (const Field* field : fields) {
        PushField(L, message, field);
        lua_setfield(L, -2, field->name().c_str());
    }
}

// Holds the loaded types in a descriptor pool and builds messages for them through a factory tied
// to that pool. The two are made and replaced together in Clear, which the constructor also uses,
// so both exist before the first Load.
class ProtobufMessageCodec final : public MessageCodec {
  public:
    ProtobufMessageCodec() { Clear(); }
    std::string Load(std::string_view bytes) override;
    void Clear() override;
    bool HasType(std::string_view name) const override;
    void Encode(lua_State* L, std::string_view name, int index) const override;
    void Decode(lua_State* L, std::string_view name, std::string_view bytes) const override;

  private:
    std::unique_ptr<gpb::DescriptorPool> pool_;
    // Declared after the pool so that it is destroyed before it, the same order that Clear keeps.
    std::unique_ptr<gpb::DynamicMessageFactory> factory_;
};

}  // namespace

void ProtobufMessageCodec::Clear() {
    // The factory's prototypes point into the pool: it goes first.
    factory_.reset();
    // A pool offers no way to remove a type, so forgetting means a new pool. Descriptors obtained
    // from the old one are invalid from here on.
    pool_ = std::make_unique<gpb::DescriptorPool>();
    factory_ = std::make_unique<gpb::DynamicMessageFactory>(pool_.get());
}

std::string ProtobufMessageCodec::Load(std::string_view bytes) {
    gpb::FileDescriptorSet set;
    if (!set.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        return "malformed descriptor set";
    }
    // Files are built in the order of the set, so a file must come after the ones it imports
    // unless those were loaded earlier. A failure stops the loop, but the files built before it
    // stay in the pool.
    for (const gpb::FileDescriptorProto& file : set.file()) {
        FirstErrorCollector errors;
        if (pool_->BuildFileCollectingErrors(file, &errors) == nullptr) {
            // The pool can refuse a file without the collector having text to show. An empty
            // result would mean success to the caller, so the file's name is reported then.
            return errors.first.empty() ? "cannot build " + file.name() : errors.first;
        }
    }
    return {};
}

bool ProtobufMessageCodec::HasType(std::string_view name) const {
    return pool_->FindMessageTypeByName(std::string(WithoutLeadingDot(name))) != nullptr;
}

void ProtobufMessageCodec::Encode(lua_State* L, std::string_view name, int index) const {
    // Made absolute before anything is pushed: -1 would stop naming the table as soon as
    // WriteMessage reads its first field.
    index = lua_absindex(L, index);
    const gpb::Descriptor* type =
        pool_->FindMessageTypeByName(std::string(WithoutLeadingDot(name)));
    if (type == nullptr) luaL_error(L, "unknown message type '%s'", std::string(name).c_str());
    luaL_checktype(L, index, LUA_TTABLE);
    // The prototype belongs to the factory, while New gives a separate message that is owned here.
    std::unique_ptr<gpb::Message> message(factory_->GetPrototype(type)->New());
    WriteMessage(L, *message, index, 0);
    std::string bytes;
    if (!message->SerializeToString(&bytes)) {
        // Only proto2's required fields make a message unwritable.
        luaL_error(L, "message '%s' lacks required fields: %s", type->full_name().c_str(),
                   message->InitializationErrorString().c_str());
    }
    lua_pushlstring(L, bytes.data(), bytes.size());
}

void ProtobufMessageCodec::Decode(lua_State* L, std::string_view name,
                                  std::string_view bytes) const {
    const gpb::Descriptor* type =
        pool_->FindMessageTypeByName(std::string(WithoutLeadingDot(name)));
    if (type == nullptr) luaL_error(L, "unknown message type '%s'", std::string(name).c_str());
    std::unique_ptr<gpb::Message> message(factory_->GetPrototype(type)->New());
    // Parsing also fails when a proto2 required field is absent or messages nest beyond the
    // parser's limit, so this error covers more than broken bytes.
    if (!message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        luaL_error(L, "malformed bytes for message '%s'", type->full_name().c_str());
    }
    PushMessage(L, *message);
}

}  // namespace zindle::lua

// The header's declaration gives this function C linkage, so its symbol is the plain name that a
// lookup in the opened module can find.
zindle::lua::MessageCodec* zindle_new_message_codec() {
    return new zindle::lua::ProtobufMessageCodec();
}
