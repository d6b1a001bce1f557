#pragma once
// Draws every particle system of the engine's scene, each particle a quad facing the screen.

#include <functional>

#include "platform/graphics/IDrawListProvider.h"

namespace zindle {

class Engine;
class ParticleSystem;

/// Appends the live particles of every active and enabled ParticleSystem each frame, in
/// creation order of the systems and birth order of their particles. A screen-space system's
/// world units are screen pixels from the bottom left; any other is seen through the main camera
/// (Camera::main(), else the camera of lowest depth) and drawn at the size its quads have there;
/// with no camera it is not drawn. The engine must outlive the provider.
class ParticleDrawListProvider : public IDrawListProvider {
  public:
    explicit ParticleDrawListProvider(Engine& engine) : engine_(engine) {}
    void AppendTo(DrawList& list) override;
    /// Systems for which `shown` says false are not drawn (the UI turns down those under a
    /// disabled canvas: see ui::InstallParticleDrawing). Without a test every system is drawn.
    void SetShownTest(std::function<bool(const ParticleSystem&)> shown) {
        shown_ = std::move(shown);
    }

  private:
    Engine& engine_;
    std::function<bool(const ParticleSystem&)> shown_;
};

/// Order of the particles among the render system's providers: over the UI.
inline constexpr int kParticleDrawOrder = 200;

/// Makes a ParticleDrawListProvider owned by `engine` (an engine service, made once) and
/// registers it with the engine's current RenderSystem at kParticleDrawOrder. Throws
/// std::logic_error when no RenderSystem is installed.
ParticleDrawListProvider& InstallParticleDrawing(Engine& engine);

}  // namespace zindle
