// The UI toolkit beyond graphics ("ZindleEngine.UI"): canvases and canvas groups, selectables
// and buttons with their click listeners, layout groups, layout elements, size fitters and
// scroll views. Enumerated fields cross as integers; the module's enumerations name them.

#include <string>

#include "platform/lua/ScriptFunction.h"
#include "platform/lua/ScriptHost.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "script/bindings/EnumArgument.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using namespace zindle::ui;
using zindle::Handle;
using zindle::lua::ScriptFunction;

template <class E>
std::pair<std::string, std::int64_t> Item(const char* name, E value) {
    return {name, static_cast<std::int64_t>(value)};
}

/// A button's click listeners as scripts reach them (`button.onClick:AddListener(fn)`): it
/// holds the button, not the list, so a destroyed button reads as an error, never as memory.
struct ClickEvent {
    Handle<Button> button;
    Button::ButtonClickedEvent& Event() const {
        if (!button) throw std::runtime_error("the button of this click event is destroyed");
        return button->onClick();
    }
};

/// The same for a scroll view's position changes, whose listeners take the new position.
struct ScrollEvent {
    Handle<ScrollRect> scroll;
    ScrollRect::ScrollRectEvent& Event() const {
        if (!scroll) throw std::runtime_error("the scroll view of this event is destroyed");
        return scroll->onValueChanged();
    }
};

void RegisterToolkitEnums(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kEngineUIModule);
    module.Enum("RenderMode", {Item("ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay),
                               Item("ScreenSpaceCamera", Canvas::RenderMode::ScreenSpaceCamera),
                               Item("WorldSpace", Canvas::RenderMode::WorldSpace)});
    module.Enum("GridCorner", {Item("UpperLeft", GridLayoutGroup::Corner::UpperLeft),
                               Item("UpperRight", GridLayoutGroup::Corner::UpperRight),
                               Item("LowerLeft", GridLayoutGroup::Corner::LowerLeft),
                               Item("LowerRight", GridLayoutGroup::Corner::LowerRight)});
    module.Enum("GridAxis", {Item("Horizontal", GridLayoutGroup::Axis::Horizontal),
                             Item("Vertical", GridLayoutGroup::Axis::Vertical)});
    module.Enum("GridConstraint",
                {Item("Flexible", GridLayoutGroup::Constraint::Flexible),
                 Item("FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount),
                 Item("FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount)});
    module.Enum("FitMode", {Item("Unconstrained", ContentSizeFitter::FitMode::Unconstrained),
                            Item("MinSize", ContentSizeFitter::FitMode::MinSize),
                            Item("PreferredSize", ContentSizeFitter::FitMode::PreferredSize)});
    module.Enum("MovementType", {Item("Unrestricted", ScrollRect::MovementType::Unrestricted),
                                 Item("Elastic", ScrollRect::MovementType::Elastic),
                                 Item("Clamped", ScrollRect::MovementType::Clamped)});
}

void RegisterCanvases(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kEngineUIModule);
    module.Class<Canvas>("Canvas")
        .Base<zindle::Behaviour>()
        .Property(
            "renderMode", [](const Canvas& c) { return static_cast<int>(c.renderMode()); },
            [](Canvas& c, int mode) {
                c.setRenderMode(EnumArgument<Canvas::RenderMode>(mode, 3, "render mode"));
            })
        .Property("worldCamera", &Canvas::worldCamera, &Canvas::setWorldCamera)
        .Property("planeDistance", &Canvas::planeDistance, &Canvas::setPlaneDistance)
        .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder)
        .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::setOverrideSorting)
        .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::setScaleFactor)
        .Property("referenceResolution", &Canvas::referenceResolution,
                  &Canvas::setReferenceResolution)
        .Property("matchWidthOrHeight", &Canvas::matchWidthOrHeight, &Canvas::setMatchWidthOrHeight)
        .ReadOnly("isRootCanvas", &Canvas::isRootCanvas)
        .StaticMethod("ForceUpdateCanvases", [] { Canvas::ForceUpdateCanvases(); });
    module.Class<CanvasGroup>("CanvasGroup")
        .Base<zindle::Behaviour>()
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha)
        .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::setInteractable)
        .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::setBlocksRaycasts)
        .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups,
                  &CanvasGroup::setIgnoreParentGroups);
}

void RegisterSelectables(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kEngineUIModule);
    module.Class<Selectable>("Selectable")
        .Base<zindle::Behaviour>()
        .Property("interactable", &Selectable::interactable, &Selectable::setInteractable)
        .Property("targetGraphic", &Selectable::targetGraphic, &Selectable::setTargetGraphic)
        .Method("IsInteractable", &Selectable::IsInteractable)
        .Method("Select", &Selectable::Select);
    module.Class<ClickEvent>("ButtonClickedEvent")
        .Method("AddListener",
                [](const ClickEvent& click, ScriptFunction listener) {
                    return static_cast<std::int64_t>(
                        click.Event().AddListener([listener] { listener.Call(); }));
                })
        .Method("RemoveListener",
                [](const ClickEvent& click, std::int64_t id) {
                    return click.Event().RemoveListener(static_cast<std::uint64_t>(id));
                })
        .Method("RemoveAllListeners",
                [](const ClickEvent& click) { click.Event().RemoveAllListeners(); })
        .Method("Invoke", [](const ClickEvent& click) { click.Event().Invoke(); })
        .ReadOnly("listenerCount", [](const ClickEvent& click) {
            return static_cast<std::int64_t>(click.Event().GetListenerCount());
        });
    module.Class<Button>("Button")
        .Base<Selectable>()
        .ReadOnly("onClick",
                  [](const Button& button) {
                      return ClickEvent{Handle<Button>::FromRaw(const_cast<Button*>(&button))};
                  })
        .Method("Press", &Button::Press);
}

void RegisterLayouts(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kEngineUIModule);
    module.Class<RectOffset>("RectOffset")
        .Constructor<>()
        .Property("left", &RectOffset::left)
        .Property("right", &RectOffset::right)
        .Property("top", &RectOffset::top)
        .Property("bottom", &RectOffset::bottom);
    module.Class<LayoutGroup>("LayoutGroup")
        .Base<zindle::Behaviour>()
        .Property("padding", &LayoutGroup::padding, &LayoutGroup::setPadding)
        .Property(
            "childAlignment",
            [](const LayoutGroup& g) { return static_cast<int>(g.childAlignment()); },
            [](LayoutGroup& g, int alignment) {
                g.setChildAlignment(EnumArgument<TextAnchor>(alignment, 9, "alignment"));
            });
    using HV = HorizontalOrVerticalLayoutGroup;
    module.Class<HV>("HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Property("spacing", &HV::spacing)
        .Property("childControlWidth", &HV::childControlWidth)
        .Property("childControlHeight", &HV::childControlHeight)
        .Property("childForceExpandWidth", &HV::childForceExpandWidth)
        .Property("childForceExpandHeight", &HV::childForceExpandHeight)
        .Property("reverseArrangement", &HV::reverseArrangement);
    module.Class<HorizontalLayoutGroup>("HorizontalLayoutGroup").Base<HV>();
    module.Class<VerticalLayoutGroup>("VerticalLayoutGroup").Base<HV>();
    using Grid = GridLayoutGroup;
    module.Class<Grid>("GridLayoutGroup")
        .Base<LayoutGroup>()
        .Property("cellSize", &Grid::cellSize)
        .Property("spacing", &Grid::spacing)
        .Property(
            "startCorner", [](const Grid& g) { return static_cast<int>(g.startCorner); },
            [](Grid& g, int corner) {
                g.startCorner = EnumArgument<Grid::Corner>(corner, 4, "corner");
            })
        .Property(
            "startAxis", [](const Grid& g) { return static_cast<int>(g.startAxis); },
            [](Grid& g, int axis) { g.startAxis = EnumArgument<Grid::Axis>(axis, 2, "axis"); })
        .Property(
            "constraint", [](const Grid& g) { return static_cast<int>(g.constraint); },
            [](Grid& g, int constraint) {
                g.constraint = EnumArgument<Grid::Constraint>(constraint, 3, "constraint");
            })
        .Property(
            "constraintCount", [](const Grid& g) { return g.constraintCount; },
            [](Grid& g, int count) {
                if (count < 1)
                    throw zindle::lua::ArgumentError("constraintCount must be 1 or more");
                g.constraintCount = count;
            });
    module.Class<LayoutElement>("LayoutElement")
        .Base<zindle::Behaviour>()
        .Property("ignoreLayout", &LayoutElement::ignoreLayout)
        .Property("minWidth", &LayoutElement::minWidth)
        .Property("minHeight", &LayoutElement::minHeight)
        .Property("preferredWidth", &LayoutElement::preferredWidth)
        .Property("preferredHeight", &LayoutElement::preferredHeight);
    using Fitter = ContentSizeFitter;
    const auto fit = [](int mode) { return EnumArgument<Fitter::FitMode>(mode, 3, "fit mode"); };
    module.Class<Fitter>("ContentSizeFitter")
        .Base<zindle::Behaviour>()
        .Property(
            "horizontalFit", [](const Fitter& f) { return static_cast<int>(f.horizontalFit); },
            [fit](Fitter& f, int mode) { f.horizontalFit = fit(mode); })
        .Property(
            "verticalFit", [](const Fitter& f) { return static_cast<int>(f.verticalFit); },
            [fit](Fitter& f, int mode) { f.verticalFit = fit(mode); })
        .Method("SetLayout", &Fitter::SetLayout);
    module.Class<LayoutRebuilder>("LayoutRebuilder")
        .StaticMethod("ForceRebuildLayoutImmediate",
                      [](zindle::Transform& root) { LayoutRebuilder::Rebuild(root); });
}

void RegisterScrollViews(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kEngineUIModule);
    module.Class<ScrollEvent>("ScrollRectEvent")
        .Method("AddListener",
                [](const ScrollEvent& change, ScriptFunction listener) {
                    return static_cast<std::int64_t>(change.Event().AddListener(
                        [listener](glm::vec2 position) { listener.Call(position); }));
                })
        .Method("RemoveListener",
                [](const ScrollEvent& change, std::int64_t id) {
                    return change.Event().RemoveListener(static_cast<std::uint64_t>(id));
                })
        .Method("RemoveAllListeners",
                [](const ScrollEvent& change) { change.Event().RemoveAllListeners(); });
    module.Class<ScrollRect>("ScrollRect")
        .Base<zindle::Behaviour>()
        .Property("content", &ScrollRect::content)
        .Property("viewport", &ScrollRect::viewport)
        .Property("horizontal", &ScrollRect::horizontal)
        .Property("vertical", &ScrollRect::vertical)
        .Property(
            "movementType", [](const ScrollRect& s) { return static_cast<int>(s.movementType); },
            [](ScrollRect& s, int type) {
                s.movementType = EnumArgument<ScrollRect::MovementType>(type, 3, "movement type");
            })
        .Property("elasticity", &ScrollRect::elasticity)
        .Property("inertia", &ScrollRect::inertia)
        .Property("decelerationRate", &ScrollRect::decelerationRate)
        .Property("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Property("velocity", &ScrollRect::velocity, &ScrollRect::setVelocity)
        .Property("normalizedPosition", &ScrollRect::normalizedPosition,
                  &ScrollRect::setNormalizedPosition)
        .Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::setHorizontalNormalizedPosition)
        .Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::setVerticalNormalizedPosition)
        .ReadOnly("isDragging", &ScrollRect::isDragging)
        .ReadOnly(
            "onValueChanged",
            [](const ScrollRect& scroll) {
                return ScrollEvent{Handle<ScrollRect>::FromRaw(const_cast<ScrollRect*>(&scroll))};
            })
        .Method("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace

void RegisterUiToolkit(ScriptHost& host) {
    RegisterToolkitEnums(host);
    RegisterCanvases(host);
    RegisterSelectables(host);
    RegisterLayouts(host);
    RegisterScrollViews(host);
}

}  // namespace tovrin::bindings
