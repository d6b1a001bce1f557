#pragma once
// The UI graphics of a scene in the order they are drawn, which is also the order pointer hits
// are tested in (backwards: the last drawn is hit first).

#include "platform/graphics/Camera.h"
#include "platform/scene/Object.h"

#include <vector>

namespace zindle {
class Scene;
}

namespace zindle::ui {

class Canvas;
class Graphic;

struct DrawnGraphic {
    Handle<Graphic> graphic;
    /// The sorting canvas it is drawn with (a root canvas or a nested one overriding sorting).
    Handle<Canvas> canvas;
    Handle<Canvas> rootCanvas;
    /// The camera its canvas is seen through; empty for overlay (world units are pixels).
    Handle<Camera> camera;
    /// The canvas-group alpha to multiply into its vertex colours.
    float alpha = 1.0f;
    /// Place in the drawing order of every graphic (0 is drawn first).
    int depth = 0;
};

/// Every active and enabled graphic under an enabled canvas of the scene, in drawing order
/// (see Canvas for the order). Graphics outside any canvas are not drawn.
std::vector<DrawnGraphic> CollectDrawOrder(const Scene& scene);
/// The raycast targets among them, in the same order, each with the depth it has there; the
/// alphas are left at 1 (ray casts do not use them).
std::vector<DrawnGraphic> CollectRaycastTargets(const Scene& scene);

}  // namespace zindle::ui
