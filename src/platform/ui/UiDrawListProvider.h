#pragma once
// Draws a scene's UI: every canvas graphic, in drawing order, as screen-pixel meshes and texts.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/base/Rect.h"
#include "platform/graphics/IDrawListProvider.h"

namespace zindle {
class Engine;
class Scene;
}  // namespace zindle

namespace zindle::ui {

struct DrawnGraphic;

/// Appends the UI of the engine's current scene each frame: canvases are placed and laid out
/// first (Canvas::ForceUpdateCanvases), then each graphic's mesh goes from its rectangle's local
/// space to world space and on to screen pixels (overlay canvases: world units are pixels from
/// the bottom left; camera canvases: through the camera). Vertex colours take the canvas-group
/// alpha. Text graphics become text items over their rectangle instead of their quad. The
/// scene's ObjectRenderers draw in the same pass, sorted with the camera canvases as
/// ObjectRenderer describes (a graphic's material queue counts like a renderer's). Main
/// thread only; the engine must outlive the provider.
class UiDrawListProvider : public IDrawListProvider {
  public:
    explicit UiDrawListProvider(Engine& engine);

    void AppendTo(DrawList& list) override;

  private:
    /// World position to screen pixels from the top left, y downward.
    glm::vec2 ToScreen(const DrawnGraphic& drawn, glm::vec3 world) const;
    void AppendMesh(DrawList& list, const DrawnGraphic& drawn);
    void AppendText(DrawList& list, const DrawnGraphic& drawn);

    Engine& engine_;
    float screenHeight_ = 0.0f;
};

/// Order of the UI among the render system's providers.
inline constexpr int kUiDrawOrder = 100;

/// Makes a UiDrawListProvider owned by `engine` (an engine service, made once) and registers it
/// with the engine's current RenderSystem at kUiDrawOrder. Call it again after installing a new
/// RenderSystem. Throws std::logic_error when no RenderSystem is installed.
UiDrawListProvider& InstallUiDrawing(Engine& engine);

/// Installs the particle drawing (zindle::InstallParticleDrawing) so that it honours the
/// canvases: a particle system on or under a disabled canvas is not drawn, as that canvas's
/// graphics are not. Throws as zindle::InstallParticleDrawing does.
void InstallParticleDrawing(Engine& engine);

}  // namespace zindle::ui
