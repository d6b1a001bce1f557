/*
 * Works out the size, scale and place of screen-space canvases, and which canvas decides for a
 * nested one. Enabled canvases are listed in the LayoutRegistry; ForceUpdateCanvases goes through
 * that list, places each active root and only then lays out its tree, which depends on the root's
 * size. Root, sorting canvas and event camera are found by climbing the parents at each call, so
 * there is no cached result to refresh when a canvas moves in the hierarchy.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/system/Screen.h"
#include "platform/ui/CanvasPlacement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/LayoutRegistry.h"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace zindle::ui {

Canvas::Canvas() = default;

Canvas::~Canvas() = default;

Canvas::Canvas(const Canvas& other) = default;

void Canvas::setScaleFactor(float factor) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(factor > 0.0f)) throw std::invalid_argument("Canvas: the scale factor must be > 0");
    scaleFactor_ = factor;
}

float Canvas::effectiveScaleFactor() const {
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f) return scaleFactor_;
    glm::vec2 screen = Screen::size();
    float logWidth = std::log2(screen.x / referenceResolution_.x);
    float logHeight = std::log2(screen.y / referenceResolution_.y);
    // Blending logarithms makes opposite ratios cancel out. With a reference of 1920 x 1080 and a
    // screen of 3840 x 540 the logs are 1 and -1: a match of 0 gives 2, a match of 1 gives 0.5,
    // and 0.5 gives exactly 1.
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight_);
}

namespace {

/// The nearest Canvas strictly above `node`, or null.
Canvas* CanvasAbove(const Transform& node) {
    for (const Transform* t = node.ParentPtr(); t != nullptr; t = t->ParentPtr())
        if (auto canvas = t->GetSceneObject().GetComponent<Canvas>()) return canvas.Get();
    return nullptr;
}

}  // namespace

bool Canvas::isRootCanvas() const {
    return !IsAttached() || CanvasAbove(GetTransform()) == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* canvas = this;
    while (canvas->IsAttached()) {
        Canvas* above = CanvasAbove(canvas->GetTransform());
        if (above == nullptr) break;
        canvas = above;
    }
    return const_cast<Canvas*>(canvas);
}

Canvas* Canvas::sortingCanvas() const {
    const Canvas* canvas = this;
    // Stops at the first canvas that overrides sorting, or at the root. If B overrides inside root
    // A, a plain canvas C inside B sorts with B, not A.
    while (!canvas->overrideSorting_ && canvas->IsAttached()) {
        Canvas* above = CanvasAbove(canvas->GetTransform());
        if (above == nullptr) break;
        canvas = above;
    }
    return const_cast<Canvas*>(canvas);
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    // The root's mode and camera count for the whole tree; those set on a nested canvas are
    // ignored here.
    switch (root->renderMode_) {
        case RenderMode::ScreenSpaceOverlay:
            return nullptr;
        case RenderMode::ScreenSpaceCamera:
            // Null when no camera is set, the same answer as for an overlay, which matches the
            // fallback in UpdateRootPlacement.
            return root->worldCamera_.Get();
        case RenderMode::WorldSpace:
            return root->worldCamera_ ? root->worldCamera_.Get() : Camera::main();
    }
    return nullptr;
}

void Canvas::UpdateRootPlacement() {
    if (!IsAttached() || !isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    auto* rect = dynamic_cast<RectTransform*>(&GetTransform());
    if (rect == nullptr) return;
    float factor = effectiveScaleFactor();
    glm::vec2 screen = Screen::size();
    glm::vec2 size = screen / factor;
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
    // The way from the rectangle's centre to its pivot in UI units, needed because the placement
    // sets the pivot's position. For a size of 800 x 600 and pivot (0, 0) it is (-400, -300).
    glm::vec2 pivotOffset = (rect->pivot() - glm::vec2(0.5f)) * size;

    Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera_.Get() : nullptr;
    if (camera == nullptr) {
        // Continuing that example with a 1600 x 1200 screen and factor 2: (800, 600) + (-800,
        // -600) puts the pivot at (0, 0), the bottom left corner.
        glm::vec2 centre = screen * 0.5f + pivotOffset * factor;
        rect->SetWorldPlacement({centre, 0.0f}, glm::quat(1, 0, 0, 0), glm::vec3(factor));
        return;
    }
    const Transform& view = camera->GetTransform();
    // The height of the view in world units divided by its height in pixels. An orthographic size
    // of 5 over 1000 pixels gives 0.01; a perspective view grows with planeDistance_.
    float unitsPerPixel = camera->orthographic()
                              ? 2.0f * camera->orthographicSize() / camera->pixelHeight()
                              : 2.0f * planeDistance_ *
                                    std::tan(glm::radians(camera->fieldOfView()) * 0.5f) /
                                    camera->pixelHeight();
    // The camera's pixel rect may be off the screen centre; the canvas covers the whole screen.
    glm::vec3 viewCentre = camera->ScreenToWorldPoint({screen * 0.5f, planeDistance_});
    // World units per pixel times pixels per UI unit gives world units per UI unit.
    float scale = unitsPerPixel * factor;
    glm::quat rotation = view.GetRotation();
    glm::vec3 position = viewCentre + rotation * glm::vec3(pivotOffset * scale, 0.0f);
    rect->SetWorldPlacement(position, rotation, glm::vec3(scale));
}

void Canvas::ForceUpdateCanvases(Scene& scene) {
    // Enabled canvases list themselves: no registry means no canvas to update.
    LayoutRegistry* registry = LayoutRegistry::Find(scene.GetEngine());
    if (registry == nullptr) return;
    // A copy: placing and laying out may enable or disable canvases.
    for (auto& canvas : std::vector(registry->canvases())) {
        // Checked again for each entry, since handling an earlier canvas may have disabled or
        // destroyed this one after the copy was made.
        if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->isRootCanvas()) continue;
        canvas->UpdateRootPlacement();
        LayoutRebuilder::Rebuild(canvas->GetTransform(), *registry);
    }
}

void Canvas::ForceUpdateCanvases() {
    if (Engine::HasCurrent()) ForceUpdateCanvases(Engine::Current().GetScene());
}

void Canvas::OnEnable() {
    if (Engine::HasCurrent()) CanvasPlacement::Install(Engine::Current());
    if (LayoutRegistry* registry = LayoutRegistry::Of(*this)) registry->Add(*this);
}

void Canvas::OnDisable() {
    if (LayoutRegistry* registry = LayoutRegistry::Of(*this)) registry->Remove(*this);
}

void Canvas::RemapReferences(const CloneMap& map) {
    // The copy constructor takes over the source's camera handle; this step lets the clone map
    // replace it, for a camera cloned along with the canvas.
    worldCamera_ = map.Remap(worldCamera_);
}

}  // namespace zindle::ui
