#pragma once
// Module ui: canvases, graphics, layout, events and widgets. Uses graphics, tween, reflect,
// system, scene and base.
//
// The root of a UI tree: how its rectangle maps onto the screen and in which order it draws.

#include "platform/graphics/Camera.h"
#include "platform/scene/Behaviour.h"

#include <glm/vec2.hpp>

namespace zindle {
class Scene;
}

namespace zindle::ui {

/// A canvas holds the graphics of its subtree. A root canvas (no Canvas among its ancestors)
/// in a screen-space mode has its RectTransform driven by ForceUpdateCanvases:
///   ScreenSpaceOverlay  the rectangle covers the screen, one UI unit = scaleFactor pixels,
///                       world units are screen pixels (origin bottom left);
///   ScreenSpaceCamera   the rectangle fills worldCamera's view at planeDistance in front of
///                       it, facing it (without a camera it behaves as an overlay);
///   WorldSpace          not driven; drawn and hit through worldCamera (else the main camera).
/// The rectangle's size is the screen size divided by the effective scale factor: with a
/// reference resolution set, the factor follows the screen (width ratio and height ratio blended
/// by matchWidthOrHeight, geometrically); otherwise it is scaleFactor.
///
/// Drawing order: sorting canvases (roots, and nested canvases with overrideSorting) draw
/// camera canvases first (by camera depth), overlay canvases last; then by sortingOrder; then
/// in hierarchy order. Within one, graphics draw in hierarchy order (depth first, children in
/// order, components in order). A disabled canvas draws and receives nothing in its subtree.
class Canvas : public Behaviour {
  public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    Canvas();
    ~Canvas() override;
    Canvas(const Canvas& other);

    RenderMode renderMode() const { return renderMode_; }
    void setRenderMode(RenderMode mode) { renderMode_ = mode; }
    const Handle<Camera>& worldCamera() const { return worldCamera_; }
    void setWorldCamera(Handle<Camera> camera) { worldCamera_ = std::move(camera); }
    /// Distance in world units from the camera (ScreenSpaceCamera).
    float planeDistance() const { return planeDistance_; }
    void setPlaneDistance(float distance) { planeDistance_ = distance; }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    /// A nested canvas with overrideSorting sorts by its own sortingOrder; roots always do.
    bool overrideSorting() const { return overrideSorting_; }
    void setOverrideSorting(bool value) { overrideSorting_ = value; }
    /// Pixels per UI unit when no reference resolution is set (> 0).
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float factor);
    /// The design size the UI is laid out for; (0, 0) (the default) turns following it off.
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(glm::vec2 size) { referenceResolution_ = size; }
    /// 0 follows the width ratio, 1 the height ratio.
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void setMatchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }

    /// The scale factor in use (see the class comment).
    float effectiveScaleFactor() const;
    /// No Canvas on any ancestor.
    bool isRootCanvas() const;
    /// The topmost canvas of this one's tree (itself when root).
    Canvas* rootCanvas() const;
    /// The canvas this one sorts with: itself when root or overriding, else its parent's.
    Canvas* sortingCanvas() const;
    /// The camera drawing and hit-testing this canvas's tree; null for overlay (screen pixels).
    Camera* eventCamera() const;

    /// Places a screen-space root canvas over the screen (see the class comment). Nothing for
    /// nested or world-space canvases.
    void UpdateRootPlacement();

    /// Before drawing or hit-testing: places every active root canvas of the scene and lays out
    /// its layout groups and content size fitters. The event system calls it before each ray
    /// cast pass; the renderer calls it before drawing. Meshes rebuild lazily (Graphic::mesh).
    static void ForceUpdateCanvases(Scene& scene);
    /// The same for the current engine's scene (nothing without an engine).
    static void ForceUpdateCanvases();

    std::string TypeName() const override { return "Canvas"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const CloneMap& map) override;

  protected:
    /// Makes sure the engine places canvases every frame (CanvasPlacement) and lists this
    /// canvas for it (LayoutRegistry).
    void OnEnable() override;
    void OnDisable() override;

  private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Handle<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    glm::vec2 referenceResolution_{0.0f};
    float matchWidthOrHeight_ = 0.0f;
};

}  // namespace zindle::ui
