#pragma once
// Turns a frame's DrawList into pixels with SDL: on an offscreen surface (headless runs and
// tests; needs no video driver and no display) or in a window. Either way it draws into a
// picture of the screen's size, which the window shows scaled; ReadPixels and screenshots read
// that picture, so they are the same in both modes.

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/DrawList.h"
#include "platform/graphics/Texture2D.h"
#include "platform/system/InputEvents.h"
#include "platform/system/WindowPointer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace zindle {

class TextCache;
class TextureCache;

/// Counters of the renderer's work, for tests and tuning.
struct RenderStats {
    std::uint64_t framesDrawn = 0;
    /// Pictures uploaded since the renderer was created (each Texture2D once while it lives).
    std::uint64_t textureUploads = 0;
    /// Texts rendered since the renderer was created (each text once while it is drawn).
    std::uint64_t textRenders = 0;
    /// Mesh draw calls in the last frame.
    std::uint32_t meshDraws = 0;
    std::size_t cachedTextures = 0;
    std::size_t cachedTexts = 0;
};

/// Main thread only.
class Renderer {
  public:
    /// The font that covers Latin and Chinese texts.
    static constexpr std::string_view kDefaultFontPath =
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    /// A renderer drawing into memory, `width` x `height` screen pixels. Needs no video driver.
    /// Throws std::invalid_argument unless both sizes are positive, std::runtime_error naming
    /// SDL's reason when it cannot be made. A font that cannot be read is logged as an error;
    /// the renderer then draws everything but texts.
    static std::unique_ptr<Renderer> CreateOffscreen(
        int width, int height, std::string fontPath = std::string(kDefaultFontPath));
    /// A window showing a screen of `width` x `height` pixels, scaled to fit the window (with
    /// bars beside or above when their shapes differ, and when it is resized). It opens at
    /// `windowSize` pixels, or else at the largest size of the screen's shape that fits the
    /// display's usable area (the desktop less its panels, and less the window's own frame where
    /// the window manager tells it), or at the screen's size when the display tells no area.
    /// Throws as CreateOffscreen (a window size that is not positive too), and
    /// std::runtime_error when there is no display to open a window on.
    static std::unique_ptr<Renderer> CreateWindow(
        std::string_view title, int width, int height,
        std::optional<glm::ivec2> windowSize = std::nullopt,
        std::string fontPath = std::string(kDefaultFontPath));
    /// The largest size of the shape `width` x `height` within `bounds`, at least 1 x 1.
    static glm::ivec2 LargestFitting(int width, int height, glm::ivec2 bounds);

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Screen size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    bool hasWindow() const { return window_ != nullptr; }
    /// The window's size in pixels now; the screen's size offscreen.
    glm::ivec2 windowSize() const;

    /// Clears the screen with the list's clear colour and draws its items in order, alpha-blended.
    /// An item that cannot be drawn (a failed upload, a text with no font) is skipped and logged
    /// once; nothing here throws for the list's contents.
    void Draw(const DrawList& list);
    /// Shows the drawn screen in the window; does nothing offscreen.
    void Present();
    /// The drawn screen: width() * height() pixels, rows top to bottom.
    std::vector<Rgba8> ReadPixels() const;
    /// Writes the drawn screen as a PNG file. Throws std::runtime_error naming the path and the
    /// reason when it cannot.
    void SaveScreenshot(const std::string& path) const;

    /// Window mode: applies the window's pending events to `events` after clearing last frame's
    /// (InputEvents::BeginFrame). Offscreen: only clears them.
    void PollEvents(InputEvents& events);

    RenderStats Stats() const;

  private:
    Renderer(int width, int height);
    void Start(const std::string& fontPath);
    void DrawMeshItem(const DrawList& list, const DrawItem& item);
    void DrawTextItem(const DrawText& text);
    bool ApplyClip(const std::optional<Rect>& clip);
    /// Window points to screen pixels, undoing the fit Present applies.
    glm::vec2 ToScreen(int windowX, int windowY) const;
    void LogOnce(bool& logged, const std::string& text);

    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;  // offscreen: the screen's pixels
    SDL_Window* window_ = nullptr;
    SDL_Texture* target_ = nullptr;  // window: the screen, drawn then shown scaled
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
    std::vector<SDL_Vertex> scratch_;
    // Large textured triangles cut into pieces the software rasteriser draws right.
    std::vector<SDL_Vertex> cut_;
    std::vector<int> cutIndices_;
    // The triangles of a mesh that has corners off the plane, without those.
    std::vector<int> finiteIndices_;
    std::uint64_t framesDrawn_ = 0;
    std::uint32_t meshDraws_ = 0;
    bool geometryFailureLogged_ = false;
    WindowPointer pointer_;
};

}  // namespace zindle
