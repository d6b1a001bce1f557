/*
 * Draws errors over the game in one of two forms: a full screen for a set ErrorScreen, or else a
 * banner while there are failures not yet dismissed. The constructor joins the render system as a
 * draw provider and hooks the input phase, where FollowFrame looks for a press on the banner.
 * AppendTo then picks the form when the frame's list is filled, turning a stopped boot into a
 * screen the first time it sees one. Both forms share a layout in design pixels, multiplied by
 * Scale().
 */
#include "platform/graphics/ErrorOverlay.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <stdexcept>

#include "platform/graphics/DrawList.h"
#include "platform/graphics/RenderSystem.h"
#include "platform/system/BootReport.h"
#include "platform/system/Input.h"

namespace zindle {
namespace {

// Laid out for a screen 1080 pixels wide, scaled to the real one.
constexpr float kDesignWidth = 1080.0f;
constexpr float kMargin = 60.0f;
constexpr float kBannerHeight = 170.0f;
constexpr Rgba8 kScreenBackground{48, 14, 18, 255};
constexpr Rgba8 kBannerBackground{170, 30, 36, 235};
constexpr Color kPlaceColor{1.0f, 0.85f, 0.4f, 1.0f};
constexpr Color kStackColor{0.78f, 0.74f, 0.74f, 1.0f};
// Glyphs of the default font average about this share of the font size in width.
constexpr float kAverageGlyphWidth = 0.52f;

// How tall `text` wraps to at `fontSize` in `width` pixels, roughly: enough to place what follows.
float WrappedHeight(const std::string& text, int fontSize, float width) {
    // Width 960 at size 40 gives 960 / 20.8, so 46 characters a line; 100 characters then take 3
    // lines, 150 pixels tall. Lengths are in bytes, so multi-byte UTF-8 text is given more room.
    const int perLine = std::max(1, static_cast<int>(width / (fontSize * kAverageGlyphWidth)));
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // Rounds up to whole lines; an empty line still takes one.
        lines += std::max(1, static_cast<int>((end - start + perLine - 1) / perLine));
        start = end + 1;
    }
    return static_cast<float>(lines) * fontSize * 1.25f;
}

// The font has no glyph for a tab, which the runtime's stacks indent with.
std::string WithoutTabs(std::string text) {
    for (std::size_t at = text.find('\t'); at != std::string::npos; at = text.find('\t', at)) {
        text.replace(at, 1, "    ");
    }
    return text;
}

// Without a newline, find gives npos and substr returns the whole text.
std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

DrawText Text(std::string text, Rect rect, float size, Color color = Color::White()) {
    DrawText item;
    item.text = std::move(text);
    item.rect = rect;
    item.fontSize = static_cast<int>(std::lround(size));
    item.color = color;
    item.wrap = true;
    return item;
}

}  // namespace

// The RenderSystem must be there first because the constructor registers with it. The engine owns
// the overlay; later calls return the same one.
ErrorOverlay& ErrorOverlay::Install(Engine& engine) {
    if (engine.HasService<ErrorOverlay>()) return engine.Service<ErrorOverlay>();
    if (!engine.HasService<RenderSystem>())
        throw std::logic_error("ErrorOverlay: install the RenderSystem first");
    engine.SetService(std::make_unique<ErrorOverlay>(engine));
    return engine.Service<ErrorOverlay>();
}

ErrorOverlay::ErrorOverlay(Engine& engine) : engine_(engine) {
    engine_.Service<RenderSystem>().AddProvider(*this, RenderSystem::kAboveLabelsOrder);
    // The hook captures this, so the destructor has to remove it before the object goes.
    hook_ = engine_.AddHook(FramePhase::Input, [this] { FollowFrame(); });
}

ErrorOverlay::~ErrorOverlay() {
    engine_.RemoveHook(hook_);
    // The render system may already be gone when the engine's services are torn down.
    if (engine_.HasService<RenderSystem>()) engine_.Service<RenderSystem>().RemoveProvider(*this);
}

void ErrorOverlay::ShowScreen(ErrorScreen screen) {
    screen_ = std::move(screen);
}

bool ErrorOverlay::BannerShown() const {
    // Hiding stores the count instead of resetting it: after a press at 3 failures the banner
    // stays away until the count reaches 4, and its heading then says 4 errors.
    return failures_.Count() > failuresHidden_;
}

float ErrorOverlay::Scale() const {
    // Depends on width alone: a screen 540 pixels wide gives 0.5 and a banner 85 pixels tall,
    // whatever the screen's height.
    return static_cast<float>(engine_.Service<RenderSystem>().GetRenderer().width()) / kDesignWidth;
}

Rect ErrorOverlay::BannerRect() const {
    const auto& renderer = engine_.Service<RenderSystem>().GetRenderer();
    return Rect{0, 0, static_cast<float>(renderer.width()), kBannerHeight * Scale()};
}

void ErrorOverlay::FollowFrame() {
    if (!BannerShown() || !engine_.HasService<Input>()) return;
    const Input& input = engine_.Service<Input>();
    if (!input.GetMouseButtonDown(0)) return;
    // Input counts from the bottom left, the screen from the top left.
    const float height = static_cast<float>(engine_.Service<RenderSystem>().GetRenderer().height());
    // On a screen 1920 pixels high, a press at input y 1900 becomes y 20, near the top where the
    // banner is.
    const glm::vec2 point{input.mousePosition().x, height - input.mousePosition().y};
    if (BannerRect().Contains(point)) failuresHidden_ = failures_.Count();
}

void ErrorOverlay::AppendTo(DrawList& list) {
    // The flag limits the boot screen to one showing. Without it, the failure still held by the
    // report would bring the screen back after each ClearScreen.
    if (!bootShown_) {
        if (const BootReport* boot = BootReport::Find(engine_); boot && boot->Failure()) {
            bootShown_ = true;
            ShowScreen({kBootStoppedTitle, boot->Failure()->message, boot->Failure()->traceback});
        }
    }
    if (screen_) {
        AppendScreen(list, *screen_);
    } else if (BannerShown()) {
        AppendBanner(list);
    }
}

void ErrorOverlay::AppendScreen(DrawList& list, const ErrorScreen& screen) const {
    const auto& renderer = engine_.Service<RenderSystem>().GetRenderer();
    const float s = Scale();
    const float width = static_cast<float>(renderer.width());
    const float height = static_cast<float>(renderer.height());
    const float textWidth = width - 2 * kMargin * s;
    const Rect whole{0, 0, width, height};
    list.AddQuad(whole, kScreenBackground);

    float y = 90 * s;
    // Each call places a text at y and moves y below it, so the order of calls is the order on
    // screen. At scale 1 the boot title fits one line of 56 * 1.25 = 70 pixels, which puts the
    // next text at 90 + 70 + 30 = 190.
    auto add = [&](std::string text, float size, Color color) {
        // Measured before the text is moved into the item.
        const float tall = WrappedHeight(text, static_cast<int>(size), textWidth);
        DrawText item = Text(std::move(text), Rect{kMargin * s, y, textWidth, tall}, size, color);
        // A long stack can run past the bottom; the clip cuts it at the screen's edge.
        item.clip = whole;
        list.AddText(std::move(item));
        y += tall + 30 * s;
    };
    add(screen.title, 56 * s, Color::White());
    // Location gets the traceback with its tabs still in, since its frame pattern looks for them;
    // they are replaced only in the text drawn below.
    if (const std::string place = Location(screen.message, screen.traceback); !place.empty()) {
        add(place, 40 * s, kPlaceColor);
    }
    add(screen.message, 40 * s, Color::White());
    if (!screen.traceback.empty()) add(WithoutTabs(screen.traceback), 28 * s, kStackColor);
}

void ErrorOverlay::AppendBanner(DrawList& list) const {
    const float s = Scale();
    const Rect banner = BannerRect();
    list.AddQuad(banner, kBannerBackground);
    const int count = failures_.Count();
    const std::string heading = std::to_string(count) + (count == 1 ? " error" : " errors") +
                                " (the log has each one; tap here to hide)";
    // Half the margin on each side: 30 design pixels, leaving 1020 of 1080 for text.
    const float textWidth = banner.width - 2 * kMargin * s * 0.5f;
    DrawText title = Text(heading, Rect{kMargin * s * 0.5f, 16 * s, textWidth, 44 * s}, 34 * s);
    title.clip = banner;
    list.AddText(std::move(title));
    const auto latest = failures_.Latest();
    // Starts at 66, below the heading's end at 60, and ends at 166 of the banner's 170 design
    // pixels. The clip cuts wrapped lines that do not fit.
    DrawText line =
        Text(latest ? FirstLine(latest->line) : std::string(),
             Rect{kMargin * s * 0.5f, 66 * s, textWidth, banner.height - 70 * s}, 28 * s);
    line.clip = banner;
    list.AddText(std::move(line));
}

std::string ErrorOverlay::Location(const std::string& message, const std::string& traceback) {
    // "Logic/Game:43: ..." at the start of a message; "\tLogic/Game:43: in ..." in a stack,
    // where native frames ("[C]: in ...") name no line.
    static const std::regex kLeading(R"(^([^:\n\t]+):(\d+):)");
    // Excluding "[" skips native frames, so the search goes on to the first frame with a script
    // and a line number.
    static const std::regex kFrame(R"(\n\t([^:\n\t\[]+):(\d+):)");
    std::smatch match;
    if (std::regex_search(message, match, kLeading) ||
        std::regex_search(traceback, match, kFrame)) {
        return match[1].str() + ", line " + match[2].str();
    }
    return {};
}

}  // namespace zindle
