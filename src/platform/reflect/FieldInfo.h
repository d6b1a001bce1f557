#pragma once
// One serialisable field of a registered component type, readable and writable by name as
// JSON, so scene files, cloning and scripts share one description of a component's data.

#include "platform/reflect/FieldCodec.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace zindle {

class FieldInfo {
  public:
    /// A field of component type T whose value of type V is read with `load(const T&) -> V`
    /// and written with `store(T&, V)`. Made by ComponentRegistry's type builder.
    template <class T, class V, class Load, class Store>
    static FieldInfo Make(std::string name, Load load, Store store);

    const std::string& Name() const { return name_; }
    FieldKind Kind() const { return kind_; }
    /// For a list, the kind of its elements; otherwise the same as Kind().
    FieldKind ElementKind() const { return elementKind_; }
    /// Whether the field refers to objects or components (directly or in a list), which a
    /// clone remaps and a scene file resolves after building its objects.
    bool HoldsReferences() const { return static_cast<bool>(remap_); }

    /// The field's value as JSON (see FieldCodec.h for the forms). Throws FieldError when a
    /// reference cannot be named in `context`, std::invalid_argument when `component` is not
    /// of the field's type.
    Json Get(const Component& component, FieldWriteContext& context) const;
    /// As above, outside any file: references and assets that are set raise FieldError.
    Json Get(const Component& component) const;
    /// Sets the field from JSON. On FieldError the field keeps its old value.
    void Set(Component& component, const Json& value, FieldReadContext& context) const;
    void Set(Component& component, const Json& value) const;
    /// Points references into a cloned tree at the copies (see CloneMap); nothing for fields
    /// without references.
    void Remap(Component& component, const CloneMap& map) const;

  private:
    FieldInfo() = default;
    template <class T>
    static T& Cast(Component& component, const std::string& field);

    std::string name_;
    FieldKind kind_ = FieldKind::Bool;
    FieldKind elementKind_ = FieldKind::Bool;
    std::function<Json(const Component&, FieldWriteContext&)> get_;
    std::function<void(Component&, const Json&, FieldReadContext&)> set_;
    std::function<void(Component&, const CloneMap&)> remap_;
};

template <class T>
T& FieldInfo::Cast(Component& component, const std::string& field) {
    auto* typed = dynamic_cast<T*>(&component);
    if (typed == nullptr)
        throw std::invalid_argument("field \"" + field +
                                    "\" does not belong to a component of kind " +
                                    component.TypeName());
    return *typed;
}

template <class T, class V, class Load, class Store>
FieldInfo FieldInfo::Make(std::string name, Load load, Store store) {
    static_assert(SerialisableField<V>, "unsupported field type (see FieldCodec.h)");
    using Codec = FieldCodec<V>;
    FieldInfo info;
    info.name_ = std::move(name);
    info.kind_ = Codec::kind;
    if constexpr (Codec::kind == FieldKind::List) {
        info.elementKind_ = Codec::elementKind;
    } else {
        info.elementKind_ = Codec::kind;
    }
    const std::string& fieldName = info.name_;
    info.get_ = [load, fieldName](const Component& component, FieldWriteContext& context) {
        return Codec::Write(load(Cast<T>(const_cast<Component&>(component), fieldName)), context);
    };
    info.set_ = [load, store, fieldName](Component& component, const Json& json,
                                         FieldReadContext& context) {
        T& typed = Cast<T>(component, fieldName);
        V value = load(typed);
        Codec::Read(value, json, context);
        store(typed, std::move(value));
    };
    if constexpr (RemappableField<V>) {
        info.remap_ = [load, store, fieldName](Component& component, const CloneMap& map) {
            T& typed = Cast<T>(component, fieldName);
            V value = load(typed);
            Codec::Remap(value, map);
            store(typed, std::move(value));
        };
    }
    return info;
}

}  // namespace zindle
