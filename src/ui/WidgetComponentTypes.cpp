/*
 * Tells the component registry which widget types exist, under which names, and how their settings
 * are read and written. A Field is bound to the member itself, while a Property goes through
 * accessors, which lets a setter mark the graphic for rebuilding. The one public function runs
 * three private groups. The registered names are separate strings, so renaming a C++ member does
 * not change them.
 */
#include "ui/WidgetComponentTypes.h"

#include "platform/reflect/ComponentRegistry.h"
#include "ui/CFixGridRect.h"
#include "ui/CIgnoreRayCast.h"
#include "ui/CPlayedCardOnDrag.h"
#include "ui/CPlayedCardOnDrop.h"
#include "ui/CUIPlayedCharCardWidget.h"
#include "ui/CUIShowCardsPanel.h"
#include "ui/ColorNonius.h"
#include "ui/DUIRayIgnore.h"
#include "ui/SZUIRenderQueue.h"
#include "ui/ShowFPS.h"
#include "ui/SliderHandler.h"
#include "ui/TipsComponent.h"
#include "ui/UIDepth.h"
#include "ui/UIGradient.h"
#include "ui/UISkewImage.h"

namespace tovrin {

namespace {

// Adds the properties that the graphics here have in common and returns the same builder, so that
// a caller can chain its own after them. It is a template because each builder is tied to its
// component type.
template <class T>
zindle::ComponentTypeBuilder<T>& GraphicFields(zindle::ComponentTypeBuilder<T>& builder) {
    return builder.Property("color", &T::color, &T::setColor)
        .Property("raycastTarget", &T::raycastTarget, &T::setRaycastTarget)
        .Property("material", &T::material, &T::setMaterial);
}

void RegisterSmallComponents(zindle::ComponentRegistry& registry) {
    registry.Register<TipsComponent>("TipsComponent");
    // The item width goes through its setter, while the two references are bound directly.
    registry.Register<CFixGridRect>("CFixGridRect")
        .Field("content", &CFixGridRect::content)
        .Field("scorllRect", &CFixGridRect::scorllRect)
        .Property(
            "itemWidth", [](const CFixGridRect& grid) { return grid.itemWidth; },
            [](CFixGridRect& grid, float width) { grid.setItemWidth(width); });
    registry.Register<SZUIRenderQueue>("SZUIRenderQueue")
        .Field("renderQueue", &SZUIRenderQueue::renderQueue)
        .Field("runOnlyOnce", &SZUIRenderQueue::runOnlyOnce);
    registry.Register<DUIRayIgnore>("DUIRayIgnore");
    // The frame counters are running state and stay unregistered.
    registry.Register<ShowFPS>("ShowFPS").Field("UpdateInterval", &ShowFPS::UpdateInterval);
    registry.Register<UIGradient>("UIGradient")
        .Field("GradientType", &UIGradient::GradientType)
        .Field("Offset", &UIGradient::Offset)
        .Property(
            "gradientColorKeys", [](const UIGradient& effect) { return effect.gradient.colorKeys; },
            [](UIGradient& effect, std::vector<glm::vec4> keys) {
                // Writing into the gradient notifies nobody, so the graphic is marked by hand;
                // otherwise the mesh would keep its old colours until something else rebuilt it.
                effect.gradient.colorKeys = std::move(keys);
                effect.MarkGraphicDirty();
            })
        .Property(
            "gradientAlphaKeys", [](const UIGradient& effect) { return effect.gradient.alphaKeys; },
            [](UIGradient& effect, std::vector<glm::vec2> keys) {
                // The two key lists are set independently, so this setter marks the graphic too.
                effect.gradient.alphaKeys = std::move(keys);
                effect.MarkGraphicDirty();
            });
    // The offsets are private and go through setters that mark the vertices dirty, so a new value
    // reaches the mesh.
    auto skew = registry.Register<UISkewImage>("UISkewImage");
    GraphicFields(skew)
        .Property("sprite", &UISkewImage::sprite, &UISkewImage::setSprite)
        .Property("type", &UISkewImage::type, &UISkewImage::setType)
        .Property("offsetLeftButtom", &UISkewImage::OffsetLeftButtom,
                  &UISkewImage::SetOffsetLeftButtom)
        .Property("offsetRightButtom", &UISkewImage::OffsetRightButtom,
                  &UISkewImage::SetOffsetRightButtom)
        .Property("offsetLeftTop", &UISkewImage::OffsetLeftTop, &UISkewImage::SetOffsetLeftTop)
        .Property("offsetRightTop", &UISkewImage::OffsetRightTop, &UISkewImage::SetOffsetRightTop);
    // UIDepth reads both fields in Start, so they must be set before it runs.
    registry.Register<UIDepth>("UIDepth")
        .Field("order", &UIDepth::order)
        .Field("isUI", &UIDepth::isUI);
}

// The card widgets' settings are all plain fields, so setting one runs no code of the widget.
void RegisterCards(zindle::ComponentRegistry& registry) {
    registry.Register<CUIShowCardsPanel>("CUIShowCardsPanel")
        .Field("CardsList", &CUIShowCardsPanel::CardsList)
        .Field("Obj_ScrollViewContent", &CUIShowCardsPanel::Obj_ScrollViewContent)
        .Field("m_ScrollRect", &CUIShowCardsPanel::m_ScrollRect)
        .Field("m_FixGrid", &CUIShowCardsPanel::m_FixGrid);
    registry.Register<CUIPlayedCharCardWidget>("CUIPlayedCharCardWidget")
        .Field("RoleIcon", &CUIPlayedCharCardWidget::RoleIcon)
        .Field("m_CanvasGroup", &CUIPlayedCharCardWidget::m_CanvasGroup);
    registry.Register<CPlayedCardOnDrag>("CPlayedCardOnDrag")
        .Field("dragOnSurfaces", &CPlayedCardOnDrag::dragOnSurfaces)
        .Field("m_ScrollRect", &CPlayedCardOnDrag::m_ScrollRect)
        .Field("m_FixGridRect", &CPlayedCardOnDrag::m_FixGridRect);
    registry.Register<CPlayedCardOnDrop>("CPlayedCardOnDrop")
        .Field("containerImage", &CPlayedCardOnDrop::containerImage)
        .Field("receivingImage", &CPlayedCardOnDrop::receivingImage)
        .Field("highlightColor", &CPlayedCardOnDrop::highlightColor);
    registry.Register<CIgnoreRayCast>("CIgnoreRayCast");
}

// ColorNonius exposes the shared graphic properties alone. SliderHandler adds its two measures
// through setters, since its arrowheads are built from them.
void RegisterMeshes(zindle::ComponentRegistry& registry) {
    auto ring = registry.Register<ColorNonius>("ColorNonius");
    GraphicFields(ring);
    auto handle = registry.Register<SliderHandler>("SliderHandler");
    GraphicFields(handle)
        .Property(
            "arrowSize", [](const SliderHandler& h) { return h.arrowSize; },
            [](SliderHandler& h, float size) { h.setArrowSize(size); })
        .Property(
            "distance", [](const SliderHandler& h) { return h.distance; },
            [](SliderHandler& h, float d) { h.setDistance(d); });
}

}  // namespace

// No group reads what another has registered.
void RegisterWidgetComponentTypes(zindle::ComponentRegistry& registry) {
    RegisterSmallComponents(registry);
    RegisterCards(registry);
    RegisterMeshes(registry);
}

}  // namespace tovrin
