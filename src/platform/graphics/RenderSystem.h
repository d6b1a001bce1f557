#pragma once
// Module graphics: the renderer, draw lists, cameras, textures, text, sprites and materials;
// registers the texture, sprite and material kinds. Uses resource, reflect, system, scene and
// base.
//
// Draws every frame: in the Render phase it gathers a DrawList from the registered providers,
// puts the immediate-mode labels on top (and the providers above them, the error overlay, over
// those), draws, presents and writes requested screenshots (or, drawing only for pictures, keeps
// the list until a picture is taken). In window mode it also reads the window's events in the
// Input phase.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/DrawList.h"
#include "platform/graphics/IDrawListProvider.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/ImmediateGui.h"
#include "platform/system/InputEvents.h"

namespace zindle {

/// An engine service (Engine::Service<RenderSystem>()). Main thread only.
class RenderSystem {
  public:
    /// Font size in pixels of the immediate-mode labels.
    static constexpr int kGuiLabelFontSize = 28;
    /// Providers of this order or higher append after the immediate-mode labels, on top of
    /// everything (the error overlay).
    static constexpr int kAboveLabelsOrder = 1 << 30;

    /// Makes a render system drawing with `renderer`, sets it as the engine's service (replacing
    /// any earlier one) and returns it. Its Input hook runs after the Input hooks added before
    /// it and before those added after: install it before whatever reads Input(). Throws
    /// std::invalid_argument when `renderer` is null.
    static RenderSystem& Install(Engine& engine, std::unique_ptr<Renderer> renderer);
    /// Install with a renderer of the application's screen size: offscreen in batch mode,
    /// otherwise a window titled `title` of `windowSize` pixels (see Renderer::CreateWindow for
    /// the size without one). Throws as the Renderer factories do (a window with no display).
    static RenderSystem& InstallForApplication(Engine& engine, std::string_view title,
                                               std::optional<glm::ivec2> windowSize = std::nullopt);

    RenderSystem(Engine& engine, std::unique_ptr<Renderer> renderer);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    /// Registers a provider; each frame providers append in ascending `order`, equal orders in
    /// the order of registration. The provider must stay alive until removed. Registering one
    /// twice moves it to its new order.
    void AddProvider(IDrawListProvider& provider, int order = 0);
    /// Unknown providers are ignored. Safe from inside AppendTo.
    void RemoveProvider(IDrawListProvider& provider);

    /// Writes the next drawn frame, labels included, to `path` as a PNG file. A file that cannot
    /// be written is logged as an error.
    void RequestScreenshot(std::string path);

    /// For a renderer whose frames nobody sees (offscreen, where only a saved picture counts):
    /// each frame still gathers its list, but the list is drawn only when a picture of it is
    /// asked for, by RequestScreenshot or SaveLastFrame.
    void DrawOnlyForPictures() { drawOnlyForPictures_ = true; }
    /// Writes the last frame to `path` as a PNG file now, drawing its list first if it was not
    /// drawn. Throws as Renderer::SaveScreenshot does.
    void SaveLastFrame(const std::string& path);

    Renderer& GetRenderer() { return *renderer_; }
    /// Hands the renderer over, so that its window outlives this engine and shows the next
    /// one's frames: removes the system's hooks, after which it reads no input and draws
    /// nothing. Only once.
    std::unique_ptr<Renderer> ReleaseRenderer();
    /// The list drawn last (empty before the first frame).
    const DrawList& LastDrawList() const { return list_; }
    /// The window's pointer and quit events of this frame; all false when offscreen.
    const InputEvents& Input() const { return input_; }

    /// Appends `labels` to `list` in their styles (by default white texts of kGuiLabelFontSize
    /// with a dark shadow), upper-left in their rectangles, wrapped at their width.
    static void AppendGuiLabels(DrawList& list, const std::vector<GuiLabel>& labels);

  private:
    struct Registration {
        IDrawListProvider* provider;
        int order;
    };
    void ReadInput();
    void RenderFrame();
    /// The providers below kAboveLabelsOrder, or those at or above it.
    void CollectProviders(bool aboveLabels);
    void WriteScreenshots();

    Engine& engine_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<Registration> providers_;
    std::vector<std::string> screenshots_;
    DrawList list_;
    InputEvents input_;
    Engine::HookId inputHook_ = 0;
    Engine::HookId renderHook_ = 0;
    bool drawOnlyForPictures_ = false;
    /// The list gathered last has not been drawn yet.
    bool listUndrawn_ = false;
};

}  // namespace zindle
