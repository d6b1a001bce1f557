/*
 * Keeps one title and message and, while shown, paints them as two quads and two texts. Show and
 * Hide only change the stored state; AppendTo reads it and lays everything out afresh from the
 * renderer's current size. A RenderSystem must be set before Install, since the overlay registers
 * with it and later asks it for the renderer.
 */
#include "platform/graphics/MessageOverlay.h"

#include <algorithm>
#include <stdexcept>

#include "platform/graphics/DrawList.h"
#include "platform/graphics/RenderSystem.h"

namespace zindle {
namespace {

constexpr Rgba8 kDimming{0, 0, 0, 230};
constexpr Rgba8 kBand{150, 24, 24, 255};
constexpr Color kMessageColor{1.0f, 0.92f, 0.85f, 1.0f};
// Sizes in pixels of a screen 1080 wide; other screens scale them.
constexpr float kOverlayDesignWidth = 1080.0f;
constexpr float kOverlayMargin = 40.0f;
constexpr float kBandHeight = 120.0f;
constexpr int kTitleSize = 48;
constexpr int kMessageSize = 34;

}  // namespace

MessageOverlay& MessageOverlay::Install(Engine& engine) {
    if (!engine.HasService<RenderSystem>())
        throw std::logic_error("MessageOverlay: install the RenderSystem first");
    if (!engine.HasService<MessageOverlay>())
        engine.SetService(std::make_unique<MessageOverlay>(engine));
    MessageOverlay& overlay = engine.Service<MessageOverlay>();
    // Done on each call, even when the overlay already existed, because a RenderSystem that
    // replaced another starts without providers. On the same system AddProvider moves the entry
    // instead of doubling it.
    engine.Service<RenderSystem>().AddProvider(overlay, kDrawOrder);
    return overlay;
}

MessageOverlay::MessageOverlay(Engine& engine) : engine_(engine) {}

void MessageOverlay::Show(std::string title, std::string message) {
    title_ = std::move(title);
    message_ = std::move(message);
    shown_ = true;
}

void MessageOverlay::Hide() {
    shown_ = false;
}

void MessageOverlay::AppendTo(DrawList& list) {
    if (!shown_) return;
    const Renderer& renderer = engine_.Service<RenderSystem>().GetRenderer();
    const auto width = static_cast<float>(renderer.width());
    const auto height = static_cast<float>(renderer.height());
    // A screen 540 wide gives 0.5: a band of 60, margins of 20 and font sizes 24 and 17. Below a
    // width of 270 the scale stays at 0.25, so the fonts do not shrink under 12 and 8.
    const float scale = std::max(width / kOverlayDesignWidth, 0.25f);
    const float margin = kOverlayMargin * scale;
    const float band = kBandHeight * scale;

    list.AddQuad(Rect{0, 0, width, height}, kDimming);
    list.AddQuad(Rect{0, 0, width, band}, kBand);
    DrawText title;
    title.text = title_;
    title.rect = Rect{margin, 0, width - 2 * margin, band};
    title.fontSize = static_cast<int>(kTitleSize * scale);
    title.alignment = TextAlignment::MiddleLeft;
    list.AddText(std::move(title));

    DrawText message;
    message.text = message_;
    message.rect = Rect{margin, band + margin, width - 2 * margin, height - band - 2 * margin};
    message.fontSize = static_cast<int>(kMessageSize * scale);
    message.color = kMessageColor;
    message.wrap = true;
    message.clip = message.rect;
    list.AddText(std::move(message));
}

}  // namespace zindle
