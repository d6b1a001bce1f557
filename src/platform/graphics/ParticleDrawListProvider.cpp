/*
 * Turns live particles into screen quads, one AddQuad for each particle. The draw list's rows run
 * downward while positions are computed from the bottom left, so the vertical flip happens once,
 * when the rectangle is built. Installing creates the provider as an engine service if needed and
 * hooks it into the render system.
 */
#include "platform/graphics/ParticleDrawListProvider.h"

#include <array>
#include <stdexcept>

#include "platform/graphics/Camera.h"
#include "platform/graphics/DrawList.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Application.h"

namespace zindle {

namespace {

const Camera* ViewCamera() {
    if (const Camera* main = Camera::main()) return main;
    auto cameras = Camera::allCameras();
    return cameras.empty() ? nullptr : cameras.front();
}

}  // namespace

void ParticleDrawListProvider::AppendTo(DrawList& list) {
    const float screenHeight = static_cast<float>(Application::Of(engine_).screenHeight());
    const Camera* camera = ViewCamera();
    for (auto& handle : engine_.GetScene().FindObjectsOfType<ParticleSystem>()) {
        ParticleSystem& system = *handle;
        if (!system.IsActiveAndEnabled() || system.particles().empty()) continue;
        // Past this check the camera may be dereferenced for any system that isn't in screen
        // space.
        if (!system.screenSpace && camera == nullptr) continue;
        if (shown_ && !shown_(system)) continue;
        // Screen pixels from the bottom left for a world point, and the pixels per world unit.
        auto toScreen = [&](glm::vec3 world) {
            if (system.screenSpace) return glm::vec2(world.x, world.y);
            const glm::vec3 p = camera->WorldToScreenPoint(world);
            return glm::vec2(p.x, p.y);
        };
        for (const auto& particle : system.particles()) {
            const float half = system.SizeOf(particle) * 0.5f;
            const glm::vec2 centre = toScreen(particle.position);
            // Projecting a corner as well as the centre measures the size on screen. With size 32
            // the corner lies 16 units away; at 2 pixels per unit the extent is 32 and the quad 64
            // pixels wide. The absolute value below keeps it positive when the view flips an axis.
            const glm::vec2 corner = toScreen(particle.position + glm::vec3(half, half, 0.0f));
            const glm::vec2 extent = glm::abs(corner - centre);
            // Rows run downward on the screen.
            const Rect rect{centre.x - extent.x, screenHeight - centre.y - extent.y, 2 * extent.x,
                            2 * extent.y};
            list.AddQuad(rect, ToRgba8(system.ColorOf(particle)), system.texture);
        }
    }
}

ParticleDrawListProvider& InstallParticleDrawing(Engine& engine) {
    if (!engine.HasService<RenderSystem>())
        throw std::logic_error("InstallParticleDrawing: install the RenderSystem first");
    if (!engine.HasService<ParticleDrawListProvider>())
        engine.SetService(std::make_unique<ParticleDrawListProvider>(engine));
    // Calling again reuses the provider, and AddProvider drops its earlier registration, so
    // particles aren't drawn twice.
    auto& provider = engine.Service<ParticleDrawListProvider>();
    engine.Service<RenderSystem>().AddProvider(provider, kParticleDrawOrder);
    return provider;
}

}  // namespace zindle
