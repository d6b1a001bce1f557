/*
 * Ties the camera, sprite, particle and UI component classes to full type names, and their
 * settings to property names, in a ComponentRegistry. One public function passes the same registry
 * through a series of file-local steps, which keep no state of their own. Register yields a
 * builder for one type, and the chained calls describe its values: Property takes a getter and a
 * setter, Field a pointer to a public data member. Templates hold the values that several types
 * share, so these are spelled alike. The strings are written by hand: renaming a C++ member leaves
 * them as they are, and data that uses a name depends on its spelling.
 */
#include "platform/ui/UiComponentTypes.h"

#include "platform/graphics/Camera.h"
#include "platform/graphics/ObjectRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ColoredTape.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/CurvedImage.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace zindle::ui {

namespace {

// Camera values go through accessors. The rectangle needs a pair of lambdas, because it is exposed
// as a vec4 and not as the Rect that the camera's own accessors use.
void RegisterCamera(ComponentRegistry& registry) {
    registry.Register<Camera>("ZindleEngine.Camera")
        .Property("orthographic", &Camera::orthographic, &Camera::setOrthographic)
        .Property("orthographicSize", &Camera::orthographicSize, &Camera::setOrthographicSize)
        .Property("fieldOfView", &Camera::fieldOfView, &Camera::setFieldOfView)
        .Property("nearClipPlane", &Camera::nearClipPlane, &Camera::setNearClipPlane)
        .Property("farClipPlane", &Camera::farClipPlane, &Camera::setFarClipPlane)
        .Property("depth", &Camera::depth, &Camera::setDepth)
        .Property("clearFlags", &Camera::clearFlags, &Camera::setClearFlags)
        .Property("backgroundColor", &Camera::backgroundColor, &Camera::setBackgroundColor)
        .Property("cullingMask", &Camera::cullingMask, &Camera::setCullingMask)
        .Property(
            "rect",
            [](const Camera& camera) {
                // The const reference works whether rect() returns a reference or a value: a
                // returned temporary would live until the lambda ends.
                const Rect& r = camera.rect();
                return glm::vec4(r.x, r.y, r.width, r.height);
            },
            [](Camera& camera, glm::vec4 r) {
                // z and w are a size, not the far corner: (0.25, 0, 0.5, 1) gives x 0.25 and width
                // 0.5, so the right edge lies at 0.75. The order must mirror the getter's, or
                // reading a rectangle and writing it back would change it.
                camera.setRect({r.x, r.y, r.z, r.w});
            });
}

// Mixes both forms: sorting and material go through the renderer's setters, while sprite, colour,
// size and flips are public members written directly, with no renderer code run by the write.
void RegisterRenderers(ComponentRegistry& registry) {
    registry.Register<SpriteRenderer>("ZindleEngine.SpriteRenderer")
        .Property("sortingOrder", &SpriteRenderer::sortingOrder, &SpriteRenderer::setSortingOrder)
        .Property("sortingLayer", &SpriteRenderer::sortingLayer, &SpriteRenderer::setSortingLayer)
        .Property("sharedMaterial", &SpriteRenderer::sharedMaterial,
                  &SpriteRenderer::setSharedMaterial)
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

// Plain data members throughout, so a write runs no ParticleSystem code; a new value counts from
// the next time the system reads that member.
void RegisterParticleSystem(ComponentRegistry& registry) {
    registry.Register<ParticleSystem>("ZindleEngine.ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("burstCount", &ParticleSystem::burstCount)
        .Field("spreadAngle", &ParticleSystem::spreadAngle)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("texture", &ParticleSystem::texture)
        .Field("screenSpace", &ParticleSystem::screenSpace);
}

void RegisterCanvas(ComponentRegistry& registry) {
    registry.Register<Canvas>("ZindleEngine.UI.Canvas")
        .Property("renderMode", &Canvas::renderMode, &Canvas::setRenderMode)
        .Property("worldCamera", &Canvas::worldCamera, &Canvas::setWorldCamera)
        .Property("planeDistance", &Canvas::planeDistance, &Canvas::setPlaneDistance)
        .Property("sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder)
        .Property("overrideSorting", &Canvas::overrideSorting, &Canvas::setOverrideSorting)
        .Property("scaleFactor", &Canvas::scaleFactor, &Canvas::setScaleFactor)
        .Property("referenceResolution", &Canvas::referenceResolution,
                  &Canvas::setReferenceResolution)
        .Property("matchWidthOrHeight", &Canvas::matchWidthOrHeight,
                  &Canvas::setMatchWidthOrHeight);
    registry.Register<CanvasGroup>("ZindleEngine.UI.CanvasGroup")
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha)
        .Property("interactable", &CanvasGroup::interactable, &CanvasGroup::setInteractable)
        .Property("blocksRaycasts", &CanvasGroup::blocksRaycasts, &CanvasGroup::setBlocksRaycasts)
        .Property("ignoreParentGroups", &CanvasGroup::ignoreParentGroups,
                  &CanvasGroup::setIgnoreParentGroups);
    // Only the name is registered: the mask has no settings of its own, since its area comes from
    // the object's RectTransform.
    registry.Register<RectMask2D>("ZindleEngine.UI.RectMask2D");
}

// Adds the values shared by the graphics. T is the concrete class, so the builder keeps its type
// and the caller can go on chaining members of that class; a T lacking one of these accessors
// fails to compile.
template <class T>
ComponentTypeBuilder<T>& GraphicFields(ComponentTypeBuilder<T>& builder) {
    return builder.Property("color", &T::color, &T::setColor)
        .Property("raycastTarget", &T::raycastTarget, &T::setRaycastTarget)
        .Property("material", &T::material, &T::setMaterial);
}

void RegisterGraphics(ComponentRegistry& registry) {
    // The builder gets a name because GraphicFields takes a non-const reference, to which a
    // temporary would not bind.
    auto image = registry.Register<Image>("ZindleEngine.UI.Image");
    GraphicFields(image)
        .Property("sprite", &Image::sprite, &Image::setSprite)
        .Property("type", &Image::type, &Image::setType)
        .Property("fillMethod", &Image::fillMethod, &Image::setFillMethod)
        .Property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .Property("fillOrigin", &Image::fillOrigin, &Image::setFillOrigin)
        .Property("fillClockwise", &Image::fillClockwise, &Image::setFillClockwise)
        .Property("preserveAspect", &Image::preserveAspect, &Image::setPreserveAspect);
    auto curved = registry.Register<CurvedImage>("ZindleEngine.UI.CurvedImage");
    // The sprite is listed again here because GraphicFields covers only colour, raycast target and
    // material.
    GraphicFields(curved)
        .Property("sprite", &CurvedImage::sprite, &CurvedImage::setSprite)
        .Property("lowerPoints", &CurvedImage::lowerPoints, &CurvedImage::setLowerPoints)
        .Property("upperPoints", &CurvedImage::upperPoints, &CurvedImage::setUpperPoints)
        .Property("horizontalSegments", &CurvedImage::horizontalSegments,
                  &CurvedImage::setHorizontalSegments)
        .Property("verticalSegments", &CurvedImage::verticalSegments,
                  &CurvedImage::setVerticalSegments);
    auto text = registry.Register<Text>("ZindleEngine.UI.Text");
    // These must be properties: the members behind them are private, and the setters also mark the
    // material dirty, which tells the renderer to redo the text picture. Setting an equal string
    // returns early and marks nothing.
    GraphicFields(text)
        .Property("text", &Text::text, &Text::setText)
        .Property("fontSize", &Text::fontSize, &Text::setFontSize)
        .Property("alignment", &Text::alignment, &Text::setAlignment)
        .Property("fontStyle", &Text::fontStyle, &Text::setFontStyle)
        .Property("lineSpacing", &Text::lineSpacing, &Text::setLineSpacing)
        .Property("font", &Text::font, &Text::setFont);
    auto tape = registry.Register<ColoredTape>("ZindleEngine.UI.ColoredTape");
    GraphicFields(tape).Property("colors", &ColoredTape::colors, &ColoredTape::setColors);
}

// Exposes the control's own flag, not IsInteractable(): it can read true while a canvas group
// above still forbids interaction.
template <class T>
ComponentTypeBuilder<T>& SelectableFields(ComponentTypeBuilder<T>& builder) {
    return builder.Property("interactable", &T::interactable, &T::setInteractable)
        .Property("targetGraphic", &T::targetGraphic, &T::setTargetGraphic);
}

void RegisterControls(ComponentRegistry& registry) {
    auto selectable = registry.Register<Selectable>("ZindleEngine.UI.Selectable");
    SelectableFields(selectable);
    auto button = registry.Register<Button>("ZindleEngine.UI.Button");
    SelectableFields(button);
    // Only the public settings are listed. Velocity, drag state and normalized position are left
    // out, being state of a running scroll view. An empty viewport is a valid value and stands for
    // the object's own rectangle.
    registry.Register<ScrollRect>("ZindleEngine.UI.ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
}

template <class T>
ComponentTypeBuilder<T>& LayoutGroupFields(ComponentTypeBuilder<T>& builder) {
    return builder
        .Property(
            "padding", [](const T& group) { return group.padding().ToVec4(); },
            [](T& group, glm::vec4 value) { group.setPadding(RectOffset::FromVec4(value)); })
        .Property("childAlignment", &T::childAlignment, &T::setChildAlignment);
}

// Serves the horizontal and vertical groups, which share these six members. The name is taken by
// value and moved on, so a literal at the call makes just one string here.
template <class T>
void RegisterLinearGroup(ComponentRegistry& registry, std::string name) {
    auto group = registry.Register<T>(std::move(name));
    LayoutGroupFields(group)
        .Field("spacing", &T::spacing)
        .Field("childControlWidth", &T::childControlWidth)
        .Field("childControlHeight", &T::childControlHeight)
        .Field("childForceExpandWidth", &T::childForceExpandWidth)
        .Field("childForceExpandHeight", &T::childForceExpandHeight)
        .Field("reverseArrangement", &T::reverseArrangement);
}

void RegisterLayout(ComponentRegistry& registry) {
    RegisterLinearGroup<HorizontalLayoutGroup>(registry, "ZindleEngine.UI.HorizontalLayoutGroup");
    RegisterLinearGroup<VerticalLayoutGroup>(registry, "ZindleEngine.UI.VerticalLayoutGroup");
    // The grid stays out of RegisterLinearGroup because it is described by cells and constraints
    // instead of the child control and expand flags; it shares only padding and alignment through
    // LayoutGroupFields.
    auto grid = registry.Register<GridLayoutGroup>("ZindleEngine.UI.GridLayoutGroup");
    LayoutGroupFields(grid)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    registry.Register<ContentSizeFitter>("ZindleEngine.UI.ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
    registry.Register<LayoutElement>("ZindleEngine.UI.LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight);
}

}  // namespace

// The sole way in, as the steps above have internal linkage. A new component needs its header
// included and a Register call in a step reached from here. No step looks up a type registered by
// another.
void RegisterUiComponentTypes(ComponentRegistry& registry) {
    RegisterCamera(registry);
    RegisterRenderers(registry);
    RegisterParticleSystem(registry);
    RegisterCanvas(registry);
    RegisterGraphics(registry);
    RegisterControls(registry);
    RegisterLayout(registry);
}

}  // namespace zindle::ui
