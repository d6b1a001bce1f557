/*
 * Keeps the record of the native classes, members, functions, values and enums bound for scripts,
 * and builds their Lua side under RunProtected. Where a binding needs a Lua table or function,
 * that is made before the entry is recorded, so a failure leaves no entry behind. A class names
 * its base by type index, resolved to a ClassInfo when asked for; generation_ advances with each
 * new class, base or member and tells the cached lookups to start again. Member search, plain
 * casts and the choice of the most derived class walk that base chain.
 */
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/lua/HostState.h"

namespace zindle::lua {

namespace {

// Deep enough for any real hierarchy; stops a base cycle from looping.
constexpr int kMaxDepth = 64;

// __cxa_demangle allocates the text it returns, so it is copied into a string and freed here. free
// accepts the null left by a failure, when the raw type name serves instead.
std::string NativeTypeName(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    return name;
}

// An empty module leaves the bare name: "game" and "Actor" give "game.Actor", "" and "Actor" give
// "Actor".
std::string FullName(std::string_view module, const std::string& name) {
    return module.empty() ? name : std::string(module) + "." + name;
}

}  // namespace

// Looks the base up once per generation and keeps the answer, a null one included. A base bound
// after its derived class is still found on the next call, because AddClass advances the
// generation.
const ClassInfo* ClassInfo::Base() const {
    if (!baseType || registry == nullptr) return nullptr;
    if (baseGeneration_ != registry->Generation()) {
        base_ = registry->FindByType(*baseType);
        baseGeneration_ = registry->Generation();
    }
    return base_;
}

// Searches from this class upwards, so a member of a derived class hides one of the same name in a
// base. Instance and static members are in separate maps, and constructors are in neither.
const MemberInfo* ClassInfo::Find(std::string_view memberName, bool isStatic) const {
    const ClassInfo* cls = this;
    for (int depth = 0; cls != nullptr && depth < kMaxDepth; ++depth, cls = cls->Base()) {
        const MemberMap& map = isStatic ? cls->statics : cls->members;
        auto it = map.find(memberName);
        if (it != map.end()) return it->second.get();
    }
    return nullptr;
}

// A class counts as derived from itself. Comparing addresses is enough because the registry holds
// one ClassInfo for each bound type.
bool ClassInfo::DerivesFrom(const ClassInfo& other) const {
    const ClassInfo* cls = this;
    for (int depth = 0; cls != nullptr && depth < kMaxDepth; ++depth, cls = cls->Base()) {
        if (cls == &other) return true;
    }
    return false;
}

namespace detail {

// Walks from the object's bound class up to the target. Gives null for engine objects and empty
// references, and when the chain ends before the target, which also happens at a base that is not
// bound.
void* CastPlainObject(const ObjectRef& ref, std::type_index target) {
    if (ref.isEngine || !ref.plain) return nullptr;
    void* object = ref.plain.get();
    if (ref.type == target) return object;
    const ClassInfo* cls = ref.cls;
    for (int depth = 0; cls != nullptr && depth < kMaxDepth; ++depth) {
        if (cls->type == target) return object;
        if (cls->toBase == nullptr) return nullptr;
        // A base part may lie at another address than the whole object, so the pointer is
        // converted with the derived class's toBase before cls moves up; after both steps they
        // describe the same level again.
        object = cls->toBase(object);
        cls = cls->Base();
    }
    return nullptr;
}

// Kinds without a case of their own come out as "any". The namer goes unused because none of these
// names depends on a bound class.
ResultNames KindType(ScriptValue::Kind kind) {
    switch (kind) {
        case ScriptValue::Kind::Boolean:
            return [](const TypeNamer&) { return std::vector<std::string>{"bool"}; };
        case ScriptValue::Kind::Integer:
            return [](const TypeNamer&) { return std::vector<std::string>{"long"}; };
        case ScriptValue::Kind::Number:
            return [](const TypeNamer&) { return std::vector<std::string>{"double"}; };
        case ScriptValue::Kind::String:
            return [](const TypeNamer&) { return std::vector<std::string>{"string"}; };
        default:
            return [](const TypeNamer&) { return std::vector<std::string>{"any"}; };
    }
}

}  // namespace detail

BindingRegistry::BindingRegistry(HostState& state) : state_(state) {}

BindingRegistry::~BindingRegistry() = default;

// Binding the same name and type again returns the class already there, with isEngine and
// isInstance as first given. A name held by another type, or a type held under another name,
// throws std::logic_error, so names and types stay paired one to one.
ClassInfo& BindingRegistry::AddClass(std::string_view module, const std::string& name,
                                     std::type_index type, bool isEngine,
                                     bool (*isInstance)(const Object*)) {
    std::string fullName = FullName(module, name);
    if (auto it = byName_.find(fullName); it != byName_.end()) {
        if (it->second->type != type) {
            throw std::logic_error("class " + fullName + " is bound to another native type");
        }
        return *it->second;
    }
    if (auto it = byType_.find(type); it != byType_.end()) {
        throw std::logic_error(NativeTypeName(type) + " is already bound as " +
                               it->second->fullName);
    }
    // On the heap, so that the pointers to it in byName_, byType_ and its members' owner stay
    // valid while classes_ grows.
    auto cls = std::make_unique<ClassInfo>();
    cls->name = name;
    cls->fullName = fullName;
    cls->module = std::string(module);
    cls->type = type;
    cls->isEngine = isEngine;
    cls->isInstance = isInstance;
    cls->registry = this;
    ClassInfo& added = *cls;
    RunProtected(state_, [&](lua_State* L) { CreateClassTables(L, added, module); });
    classes_.push_back(std::move(cls));
    // Outdates the remembered answers of Base and FindByTypeInfo, which may hold null for this
    // very type.
    ++generation_;
    byName_[fullName] = &added;
    byType_[type] = &added;
    NoteModule(module);
    return added;
}

// The base is recorded by type alone and may be bound later. Advancing the generation makes Base
// forget what it resolved for an earlier baseType.
void BindingRegistry::SetBase(ClassInfo& cls, std::type_index base, void* (*toBase)(void*)) {
    cls.baseType = base;
    cls.toBase = toBase;
    ++generation_;
}

// Finds the member or makes it on first use. Asking for an existing name as another kind throws,
// but an instance and a static member may share a name, as each has its own map.
MemberInfo& BindingRegistry::MemberFor(ClassInfo& cls, const std::string& name, bool isStatic,
                                       MemberInfo::Type type) {
    MemberMap& map = isStatic ? cls.statics : cls.members;
    auto it = map.find(name);
    if (it != map.end()) {
        if (it->second->type != type) {
            throw std::logic_error(cls.name + "." + name + " is bound as another kind of member");
        }
        return *it->second;
    }
    auto member = std::make_unique<MemberInfo>();
    member->type = type;
    member->isStatic = isStatic;
    member->name = name;
    member->displayName = cls.name + "." + name;
    member->owner = &cls;
    if (type == MemberInfo::Type::Method) {
        // The Lua function is made from this MemberInfo, whose address stays the same when the
        // unique_ptr moves into the map.
        RunProtected(state_,
                     [&](lua_State* L) { member->functionRef = MakeMemberFunction(L, *member); });
    }
    ++generation_;
    return *map.emplace(name, std::move(member)).first->second;
}

// Each call adds one overload, in call order; the Lua function made with the first one serves the
// later ones too.
void BindingRegistry::AddMethod(ClassInfo& cls, const std::string& name, bool isStatic,
                                Overload overload) {
    MemberFor(cls, name, isStatic, MemberInfo::Type::Method)
        .overloads.push_back(std::move(overload));
}

// A property has one set of accessors: binding it again replaces them all, where AddMethod adds an
// overload.
void BindingRegistry::AddProperty(ClassInfo& cls, const std::string& name, bool isStatic,
                                  NativeFunction getter, NativeFunction setter,
                                  std::optional<ParamSpec> setterParam, PlainGetter plainGetter,
                                  ResultNames valueType) {
    MemberInfo& member = MemberFor(cls, name, isStatic, MemberInfo::Type::Property);
    member.getter = std::move(getter);
    member.plainGetter = std::move(plainGetter);
    member.setter = std::move(setter);
    member.setterParam = setterParam;
    member.valueType = valueType;
}

// Held apart from the statics map, so Find does not return it and a derived class does not get its
// base's constructor through that search.
void BindingRegistry::AddConstructor(ClassInfo& cls, Overload overload) {
    if (!cls.constructor) {
        auto member = std::make_unique<MemberInfo>();
        member->isStatic = true;
        member->name = "New";
        member->displayName = cls.name + ".New";
        member->owner = &cls;
        RunProtected(state_,
                     [&](lua_State* L) { member->functionRef = MakeMemberFunction(L, *member); });
        cls.constructor = std::move(member);
    }
    cls.constructor->overloads.push_back(std::move(overload));
}

// The first overload makes the Lua function and puts it in the module's table. Later ones only
// extend the MemberInfo that function was made from, so the table is not written again.
void BindingRegistry::AddFunction(std::string_view module, const std::string& name,
                                  Overload overload) {
    std::string fullName = FullName(module, name);
    auto it = functions_.find(fullName);
    if (it == functions_.end()) {
        auto member = std::make_unique<MemberInfo>();
        member->isStatic = true;
        member->name = name;
        member->displayName = fullName;
        member->module = std::string(module);
        RunProtected(state_, [&](lua_State* L) {
            member->functionRef = MakeMemberFunction(L, *member);
            PushModuleTable(L, module);
            lua_pushstring(L, name.c_str());
            lua_rawgeti(L, LUA_REGISTRYINDEX, member->functionRef);
            // Table, key and function are on the stack, which puts the table at -3; the raw set
            // pops the other two and runs no metamethod.
            lua_rawset(L, -3);
        });
        it = functions_.emplace(fullName, std::move(member)).first;
        NoteModule(module);
    }
    it->second->overloads.push_back(std::move(overload));
}

// Setting a name again overwrites the Lua value and updates the kind in the entry already there,
// so a module and name pair is listed once. The record keeps the kind, not the value.
void BindingRegistry::SetValue(std::string_view module, const std::string& name,
                               const ScriptValue& value) {
    RunProtected(state_, [&](lua_State* L) {
        PushModuleTable(L, module);
        lua_pushstring(L, name.c_str());
        PushValue(L, value);
        lua_rawset(L, -3);
    });
    NoteModule(module);
    auto same = [&](const ValueInfo& info) { return info.module == module && info.name == name; };
    auto it = std::find_if(values_.begin(), values_.end(), same);
    if (it == values_.end()) it = values_.insert(values_.end(), {std::string(module), name});
    it->kind = value.GetKind();
}

// Binding an enum again puts a new table in place of the old one and replaces the recorded
// entries. A key given twice keeps its last value in the Lua table, while both entries stay in the
// record.
void BindingRegistry::AddEnum(std::string_view module, const std::string& name,
                              const std::vector<std::pair<std::string, std::int64_t>>& entries) {
    RunProtected(state_, [&](lua_State* L) {
        PushModuleTable(L, module);
        lua_pushstring(L, name.c_str());
        lua_createtable(L, 0, static_cast<int>(entries.size()));
        for (const auto& [key, value] : entries) {
            lua_pushinteger(L, value);
            lua_setfield(L, -2, key.c_str());
        }
        lua_rawset(L, -3);
    });
    NoteModule(module);
    auto same = [&](const EnumInfo& info) { return info.module == module && info.name == name; };
    auto it = std::find_if(enums_.begin(), enums_.end(), same);
    if (it == enums_.end()) it = enums_.insert(enums_.end(), {std::string(module), name, {}});
    it->entries = entries;
}

void BindingRegistry::AddModule(std::string_view module) {
    RunProtected(state_, [&](lua_State* L) {
        PushModuleTable(L, module);
        lua_pop(L, 1);
    });
    NoteModule(module);
}

// Keeps each module once, in the order of first use.
void BindingRegistry::NoteModule(std::string_view module) {
    if (std::find(modules_.begin(), modules_.end(), module) == modules_.end()) {
        modules_.emplace_back(module);
    }
}

// Sorted by full name, so the result does not depend on the order of binding. The registry still
// owns the classes.
std::vector<const ClassInfo*> BindingRegistry::Classes() const {
    std::vector<const ClassInfo*> classes;
    for (const auto& cls : classes_) classes.push_back(cls.get());
    std::sort(classes.begin(), classes.end(),
              [](const ClassInfo* a, const ClassInfo* b) { return a->fullName < b->fullName; });
    return classes;
}

std::vector<const MemberInfo*> BindingRegistry::Functions() const {
    std::vector<const MemberInfo*> functions;
    for (const auto& [name, function] : functions_) functions.push_back(function.get());
    std::sort(functions.begin(), functions.end(), [](const MemberInfo* a, const MemberInfo* b) {
        return a->displayName < b->displayName;
    });
    return functions;
}

const ClassInfo* BindingRegistry::FindByType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Remembers answers by the address of the type_info, which spares the lookup by type index. Null
// is remembered too, so the memo is cleared when the generation changes, as an unbound type may
// have become bound. A type with two type_info addresses merely takes two entries.
const ClassInfo* BindingRegistry::FindByTypeInfo(const std::type_info& type) const {
    if (byTypeInfoGeneration_ != generation_) {
        byTypeInfo_.clear();
        byTypeInfoGeneration_ = generation_;
    }
    auto [it, added] = byTypeInfo_.try_emplace(&type, nullptr);
    if (added) it->second = FindByType(type);
    return it->second;
}

const ClassInfo* BindingRegistry::FindByName(std::string_view fullName) const {
    auto it = byName_.find(fullName);
    return it == byName_.end() ? nullptr : it->second;
}

// Finds the closest bound class for an object whose own type may be unbound. With Actor and its
// derived Enemy bound, an object of an unbound class under Enemy matches both; Enemy wins in
// either order, since it derives from Actor and not the reverse. Between matches not linked
// through SetBase, the one bound first stays. The fallback serves when nothing matches and may
// itself give null.
const ClassInfo* BindingRegistry::MostDerivedEngineClass(const Object* object,
                                                         std::type_index fallback) const {
    const ClassInfo* best = nullptr;
    for (const auto& cls : classes_) {
        // isEngine is tested first, so isInstance is called for engine classes only.
        if (!cls->isEngine || !cls->isInstance(object)) continue;
        if (best == nullptr || cls->DerivesFrom(*best)) best = cls.get();
    }
    return best != nullptr ? best : FindByType(fallback);
}

// Gives the short name, without the module; an unbound type gets its native name.
std::string BindingRegistry::NameOf(std::type_index type) const {
    const ClassInfo* cls = FindByType(type);
    return cls != nullptr ? cls->name : NativeTypeName(type);
}

}  // namespace zindle::lua
