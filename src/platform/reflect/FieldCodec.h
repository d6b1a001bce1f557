#pragma once
// How each C++ member type of a serialisable field is written to JSON, read back, and
// remapped when its component is cloned. FieldCodec<T> exists exactly for the supported types;
// ComponentRegistry rejects any other type at compile time.
//
// JSON forms: bool; integers (an integer, range-checked); float/double (any number); string;
// vec2/3/4 and Color as arrays of numbers (a colour may omit alpha); enums as integers;
// references as {"ref": "path/from/roots"} with an optional "component": "Full.Name", or null;
// assets as {"asset": "Name", "bundle": "path/of/bundle"} or {"resource": "Path"}, or null;
// lists as arrays of their elements.

#include "platform/base/Color.h"
#include "platform/reflect/FieldKind.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace zindle {

template <class T>
struct FieldCodec;  // only the specialisations below exist

namespace field_detail {

/// Reads an integer and checks it lies in [min, max]; `kindName` names the field kind.
std::int64_t ReadInteger(const Json& value, std::int64_t min, std::int64_t max,
                         std::string_view kindName);
double ReadNumber(const Json& value, std::string_view kindName);
/// Reads a number that a float holds: a larger one (1e300) is refused as out of range.
float ReadFloat(const Json& value, std::string_view kindName);
/// Reads an array of `minCount` to `count` numbers into `out`; missing ones keep their values.
void ReadNumbers(const Json& value, float* out, int count, int minCount, std::string_view kindName);
Json WriteNumbers(const float* values, int count);

/// Reads {"ref": path[, "component": name]}: the object, and the component name (empty when
/// none given). Throws FieldError for other forms or a path that names nothing.
std::shared_ptr<SceneObject> ReadObjectRef(const Json& value, FieldReadContext& context,
                                           bool allowComponent, std::string* componentName);
/// Whether a JSON value is in the asset form ({"asset", "bundle"} or {"resource"}).
bool IsAssetForm(const Json& value);
AssetRef ReadAssetForm(const Json& value);
Json WriteAssetForm(const AssetRef& ref);
/// {"ref": path} for an object inside the written roots; FieldError otherwise.
Json WriteObjectRef(const SceneObject& object, FieldWriteContext& context);
/// The component of `object` that `accepts` and, when `typeName` is given, is of that
/// registered type; FieldError when there is none. `wanted` names the field's type in messages.
std::shared_ptr<Component> FindComponentOn(const SceneObject& object, std::string_view path,
                                           const std::string& typeName,
                                           bool (*accepts)(const Component&),
                                           std::string_view wanted, FieldReadContext& context);
/// The asset named by `value`, of C++ type `kind`.
std::shared_ptr<Object> ReadAsset(const Json& value, std::type_index kind,
                                  FieldReadContext& context);
Json WriteAsset(const Object& asset, FieldWriteContext& context);
/// The readable name of a component type for messages: its registered name, or "component".
std::string ComponentTypeName(std::type_index type, FieldReadContext& context);
const std::string& FullNameOf(const ComponentType& type);

/// Whether a component is a T.
template <class T>
bool IsA(const Component& component) {
    if constexpr (std::is_same_v<T, Component>) {
        return true;
    } else {
        return dynamic_cast<const T*>(&component) != nullptr;
    }
}

/// The asset as a T; FieldError when the resolver gave one of another type.
template <class T>
std::shared_ptr<T> AssetAs(const std::shared_ptr<Object>& asset, const Json& value) {
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed)
        throw FieldError("asset " + ReadAssetForm(value).Describe() + " is of another kind");
    return typed;
}

}  // namespace field_detail

template <>
struct FieldCodec<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static Json Write(const bool& value, FieldWriteContext&) { return value; }
    static void Read(bool& value, const Json& json, FieldReadContext&) {
        if (!json.is_boolean()) throw FieldError("expected bool, got " + DescribeJson(json));
        value = json.get<bool>();
    }
};

template <>
struct FieldCodec<std::int32_t> {
    static constexpr FieldKind kind = FieldKind::Int32;
    static Json Write(const std::int32_t& value, FieldWriteContext&) { return value; }
    static void Read(std::int32_t& value, const Json& json, FieldReadContext&) {
        value = static_cast<std::int32_t>(
            field_detail::ReadInteger(json, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max(), "int32"));
    }
};

template <>
struct FieldCodec<std::int64_t> {
    static constexpr FieldKind kind = FieldKind::Int64;
    static Json Write(const std::int64_t& value, FieldWriteContext&) { return value; }
    static void Read(std::int64_t& value, const Json& json, FieldReadContext&) {
        value = field_detail::ReadInteger(json, std::numeric_limits<std::int64_t>::min(),
                                          std::numeric_limits<std::int64_t>::max(), "int64");
    }
};

template <>
struct FieldCodec<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static Json Write(const float& value, FieldWriteContext&) { return value; }
    static void Read(float& value, const Json& json, FieldReadContext&) {
        value = field_detail::ReadFloat(json, "float");
    }
};

template <>
struct FieldCodec<double> {
    static constexpr FieldKind kind = FieldKind::Double;
    static Json Write(const double& value, FieldWriteContext&) { return value; }
    static void Read(double& value, const Json& json, FieldReadContext&) {
        value = field_detail::ReadNumber(json, "double");
    }
};

template <>
struct FieldCodec<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static Json Write(const std::string& value, FieldWriteContext&) { return value; }
    static void Read(std::string& value, const Json& json, FieldReadContext&) {
        if (!json.is_string()) throw FieldError("expected string, got " + DescribeJson(json));
        value = json.get<std::string>();
    }
};

template <int N, FieldKind K>
struct VectorFieldCodec {
    using Vec = glm::vec<N, float, glm::defaultp>;
    static constexpr FieldKind kind = K;
    static Json Write(const Vec& value, FieldWriteContext&) {
        return field_detail::WriteNumbers(&value[0], N);
    }
    static void Read(Vec& value, const Json& json, FieldReadContext&) {
        Vec read(0.0f);
        field_detail::ReadNumbers(json, &read[0], N, N, FieldKindName(K));
        value = read;
    }
};
template <>
struct FieldCodec<glm::vec2> : VectorFieldCodec<2, FieldKind::Vec2> {};
template <>
struct FieldCodec<glm::vec3> : VectorFieldCodec<3, FieldKind::Vec3> {};
template <>
struct FieldCodec<glm::vec4> : VectorFieldCodec<4, FieldKind::Vec4> {};

template <>
struct FieldCodec<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static Json Write(const Color& value, FieldWriteContext&) {
        const float rgba[4] = {value.r, value.g, value.b, value.a};
        return field_detail::WriteNumbers(rgba, 4);
    }
    /// [r, g, b] or [r, g, b, a]; alpha defaults to 1.
    static void Read(Color& value, const Json& json, FieldReadContext&) {
        float rgba[4] = {0, 0, 0, 1};
        field_detail::ReadNumbers(json, rgba, 4, 3, "color");
        value = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    using Underlying = std::underlying_type_t<E>;
    static constexpr FieldKind kind = FieldKind::Enum;
    static Json Write(const E& value, FieldWriteContext&) {
        return static_cast<std::int64_t>(static_cast<Underlying>(value));
    }
    static void Read(E& value, const Json& json, FieldReadContext&) {
        value = static_cast<E>(field_detail::ReadInteger(
            json, static_cast<std::int64_t>(std::numeric_limits<Underlying>::min()),
            static_cast<std::int64_t>(std::min<std::uint64_t>(
                static_cast<std::uint64_t>(std::numeric_limits<Underlying>::max()),
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))),
            "enum"));
    }
};

template <>
struct FieldCodec<AssetRef> {
    static constexpr FieldKind kind = FieldKind::AssetName;
    static Json Write(const AssetRef& value, FieldWriteContext&) {
        if (value.IsEmpty()) return nullptr;
        return field_detail::WriteAssetForm(value);
    }
    static void Read(AssetRef& value, const Json& json, FieldReadContext&) {
        value = json.is_null() ? AssetRef{} : field_detail::ReadAssetForm(json);
    }
};

/// Handles: to a scene object (a file object, or a template asset), to a transform or a
/// component on a file object, or to an asset of any other engine type.
template <class T>
struct FieldCodec<Handle<T>> {
    static_assert(std::is_base_of_v<Object, T>, "handles hold engine objects");
    static constexpr bool isObject = std::is_same_v<T, SceneObject>;
    static constexpr bool isComponent = std::is_base_of_v<Component, T>;
    static constexpr FieldKind kind =
        isObject ? FieldKind::ObjectRef
                 : (std::is_base_of_v<Transform, T>
                        ? FieldKind::TransformRef
                        : (isComponent ? FieldKind::ComponentRef : FieldKind::Asset));

    static Json Write(const Handle<T>& value, FieldWriteContext& context) {
        T* target = value.Get();
        if (target == nullptr) return nullptr;
        if constexpr (isObject) {
            // An object outside the written trees may be a template asset.
            if (!context.PathOf(*target)) {
                if (auto name = context.AssetNameOf(*target))
                    return field_detail::WriteAssetForm(*name);
            }
            return field_detail::WriteObjectRef(*target, context);
        } else if constexpr (isComponent) {
            if (!target->IsAttached()) throw FieldError("refers to an unattached component");
            Json json = field_detail::WriteObjectRef(target->GetSceneObject(), context);
            if constexpr (kind == FieldKind::ComponentRef) {
                if (const ComponentType* type = context.TypeOf(*target))
                    json["component"] = field_detail::FullNameOf(*type);
            }
            return json;
        } else {
            return field_detail::WriteAsset(*target, context);
        }
    }

    static void Read(Handle<T>& value, const Json& json, FieldReadContext& context) {
        if (json.is_null()) {
            value = {};
            return;
        }
        if constexpr (isObject) {
            if (field_detail::IsAssetForm(json)) {
                value = Handle<T>(field_detail::AssetAs<T>(
                    field_detail::ReadAsset(json, typeid(T), context), json));
                return;
            }
            value = Handle<T>(field_detail::ReadObjectRef(json, context, false, nullptr));
        } else if constexpr (isComponent) {
            std::string typeName;
            auto object = field_detail::ReadObjectRef(json, context,
                                                      kind == FieldKind::ComponentRef, &typeName);
            auto found = field_detail::FindComponentOn(
                *object, json.at("ref").template get_ref<const std::string&>(), typeName,
                &field_detail::IsA<T>, field_detail::ComponentTypeName(typeid(T), context),
                context);
            value = Handle<T>(std::dynamic_pointer_cast<T>(found));
        } else {
            value = Handle<T>(
                field_detail::AssetAs<T>(field_detail::ReadAsset(json, typeid(T), context), json));
        }
    }

    static void Remap(Handle<T>& value, const CloneMap& map) requires(isObject || isComponent) {
        value = map.Remap(value);
    }
};

/// A loaded asset held strongly (a template, a texture...).
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static_assert(std::is_base_of_v<Object, T>, "assets are engine objects");
    static_assert(!std::is_base_of_v<Component, T>, "hold components through Handle<T>");
    static constexpr FieldKind kind = FieldKind::Asset;
    static Json Write(const std::shared_ptr<T>& value, FieldWriteContext& context) {
        if (!value) return nullptr;
        return field_detail::WriteAsset(*value, context);
    }
    static void Read(std::shared_ptr<T>& value, const Json& json, FieldReadContext& context) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        value = field_detail::AssetAs<T>(field_detail::ReadAsset(json, typeid(T), context), json);
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    using Element = FieldCodec<E>;
    static_assert(Element::kind != FieldKind::List, "lists of lists are not supported");
    static constexpr FieldKind kind = FieldKind::List;
    static constexpr FieldKind elementKind = Element::kind;

    static Json Write(const std::vector<E>& values, FieldWriteContext& context) {
        Json json = Json::array();
        for (const auto& value : values) json.push_back(Element::Write(E(value), context));
        return json;
    }
    static void Read(std::vector<E>& values, const Json& json, FieldReadContext& context) {
        if (!json.is_array()) throw FieldError("expected list, got " + DescribeJson(json));
        std::vector<E> read;
        read.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            E element{};
            try {
                Element::Read(element, json[i], context);
            } catch (const FieldError& error) {
                throw FieldError("element " + std::to_string(i) + ": " + error.what());
            }
            read.push_back(std::move(element));
        }
        values = std::move(read);
    }
    static void Remap(std::vector<E>& values, const CloneMap& map) requires
        requires(E& element, const CloneMap& m) {
        Element::Remap(element, m);
    }
    {
        for (auto& value : values) Element::Remap(value, map);
    }
};

/// Whether FieldCodec<T> exists, i.e. T can be a serialisable field.
template <class T>
concept SerialisableField = requires {
    FieldCodec<T>::kind;
};

/// Whether fields of type T hold references that a clone must remap.
template <class T>
concept RemappableField = requires(T& value, const CloneMap& map) {
    FieldCodec<T>::Remap(value, map);
};

}  // namespace zindle
