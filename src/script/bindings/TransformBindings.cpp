// Transforms and rectangle transforms: placement, hierarchy, and the rectangles of UI elements.

#include <stdexcept>
#include <string>

#include "platform/base/Rect.h"
#include "platform/lua/ScriptHost.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Transform.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::Rect;
using zindle::RectTransform;
using zindle::Transform;

// Guards the signed index that scripts pass. A negative value cast straight to size_t would turn
// into a huge index, so it is refused first with a message that names it: -1 gives
// "Transform.GetChild: index -1 is out of range". The upper end is not tested here and is left to
// Transform::GetChild.
Transform& ChildAt(const Transform& transform, int index) {
    if (index < 0) {
        throw std::out_of_range("Transform.GetChild: index " + std::to_string(index) +
                                " is out of range");
    }
    // The cast keeps the value, because index is zero or more by now.
    return transform.GetChild(static_cast<std::size_t>(index));
}

// Registers Transform in one builder chain. Members with a single fitting signature are bound
// directly; lambdas stand in where an argument must be added or left out, or where a size_t has to
// become an int for scripts. A new overload of an existing script name needs another Method call
// under that same name, as SetParent shows.
void RegisterTransform(ScriptHost& host) {
    host.Module(zindle::lua::kEngineModule)
        .Class<Transform>("Transform")
        .Base<zindle::Component>()
        .Property("position", &Transform::GetPosition, &Transform::SetPosition)
        .Property("localPosition", &Transform::GetLocalPosition, &Transform::SetLocalPosition)
        .Property("localScale", &Transform::GetLocalScale, &Transform::SetLocalScale)
        .ReadOnly("lossyScale", &Transform::GetLossyScale)
        .Property("eulerAngles", &Transform::GetEulerAngles, &Transform::SetEulerAngles)
        .Property("localEulerAngles", &Transform::GetLocalEulerAngles,
                  &Transform::SetLocalEulerAngles)
        .Property("rotation", &Transform::GetRotation, &Transform::SetRotation)
        .Property("localRotation", &Transform::GetLocalRotation, &Transform::SetLocalRotation)
        .ReadOnly("up", &Transform::Up)
        .ReadOnly("right", &Transform::Right)
        // Assigning the parent keeps the world placement, as SetParent(p) does.
        .Property("parent", &Transform::GetParent,
                  [](Transform& transform, Transform* parent) { transform.SetParent(parent); })
        .Method("SetParent",
                [](Transform& transform, Transform* parent) { transform.SetParent(parent); })
        .Method("SetParent",
                [](Transform& transform, Transform* parent, bool worldPositionStays) {
                    // The caller decides here whether the world placement is kept, while the
                    // one-argument form leaves that to SetParent's own default.
                    transform.SetParent(parent, worldPositionStays);
                })
        .ReadOnly(
            "childCount",
            [](const Transform& transform) { return static_cast<int>(transform.ChildCount()); })
        .Method("GetChild",
                [](const Transform& transform, int index) -> Transform& {
                    // The lambda spells out its Transform& return type. Without it the type would
                    // be deduced as a plain Transform, and the result would be a copy instead of
                    // the child in the hierarchy.
                    return ChildAt(transform, index);
                })
        .Method("Find", [](const Transform& transform,
                           const std::string& path) { return transform.Find(path); })
        .Method("TransformPoint", &Transform::TransformPoint)
        .Method("InverseTransformPoint", &Transform::InverseTransformPoint)
        .Method("TransformDirection", &Transform::TransformDirection)
        .Method("InverseTransformDirection", &Transform::InverseTransformDirection)
        .Method("GetSiblingIndex",
                [](const Transform& transform) {
                    // The native index is unsigned, so it is narrowed to the int that
                    // SetSiblingIndex below takes back.
                    return static_cast<int>(transform.GetSiblingIndex());
                })
        // A negative index moves it first, as an index past the end moves it last.
        .Method("SetSiblingIndex",
                [](Transform& transform, int index) {
                    // The sign is tested before the cast: -1 cast to size_t would become the
                    // largest index and send the transform to the end instead of the front. So -3
                    // becomes 0, and 2 stays 2.
                    transform.SetSiblingIndex(index < 0 ? 0 : static_cast<std::size_t>(index));
                })
        .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling);
}

// Adds the layout fields on top of Transform, whose members scripts reach through the Base link,
// and then the Rect type that the "rect" field hands out.
void RegisterRectTransform(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kEngineModule);
    module.Class<RectTransform>("RectTransform")
        .Base<Transform>()
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::setPivot)
        .Property("anchoredPosition", &RectTransform::anchoredPosition,
                  &RectTransform::setAnchoredPosition)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
        .ReadOnly("rect", &RectTransform::GetRect);
    // A rectangle crosses by value: changing a script's copy changes no transform.
    module.Class<Rect>("Rect")
        .Factory([] { return Rect{}; })
        .Factory([](float x, float y, float width, float height) {
            // The braces fill Rect's members in order, so the arguments must stay x, y, width,
            // height.
            return Rect{x, y, width, height};
        })
        .Property("x", &Rect::x)
        .Property("y", &Rect::y)
        .Property("width", &Rect::width)
        .Property("height", &Rect::height)
        .ReadOnly("xMin", &Rect::xMin)
        .ReadOnly("yMin", &Rect::yMin)
        .ReadOnly("xMax", &Rect::xMax)
        .ReadOnly("yMax", &Rect::yMax)
        .ReadOnly("center", &Rect::center)
        .ReadOnly("size", &Rect::size)
        .Method("Contains", &Rect::Contains);
}

}  // namespace

// Transform goes first, so that the base class named by RectTransform is already registered when
// its turn comes.
void RegisterTransforms(ScriptHost& host) {
    RegisterTransform(host);
    RegisterRectTransform(host);
}

}  // namespace tovrin::bindings
