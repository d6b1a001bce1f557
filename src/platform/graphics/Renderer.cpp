#include "platform/graphics/Renderer.h"

#include "platform/graphics/WindowKeys.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <type_traits>

#include "platform/base/Log.h"
#include "platform/graphics/TextCache.h"
#include "platform/graphics/TextureCache.h"

namespace zindle {
namespace {

// Vertices without a transform are handed to SDL as one block copy.
static_assert(std::is_trivially_copyable_v<DrawVertex>);
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
// Equal sizes would not reveal two fields that had changed places, so each offset is checked as
// well.
static_assert(offsetof(DrawVertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, uv) == offsetof(SDL_Vertex, tex_coord));

// ARGB is the software renderer's own layout: it blends into it without conversions.
constexpr Uint32 kScreenFormat = SDL_PIXELFORMAT_ARGB8888;

// SDL keeps only its latest error text, so this has to run before another SDL call can replace the
// reason.
std::string SdlError(std::string_view what) {
    return "Renderer: " + std::string(what) + ": " + SDL_GetError();
}

// Present and ToScreen divide by both sizes, so a zero must never get as far as a Renderer.
void CheckSize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("Renderer: the screen size " + std::to_string(width) + "x" +
                                    std::to_string(height) + " is not positive");
}

// SDL falls back to these when no display answers; they draw where nobody sees.
bool ShowsNoWindow(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Whether SDL_VIDEODRIVER (a comma-separated list) names the driver: then it is wanted.
bool NamedByTheUser(std::string_view driver) {
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string_view list = named ? named : "";
    while (!list.empty()) {
        const auto comma = list.find(',');
        const auto name = list.substr(0, comma);
        if (name.size() == driver.size() &&
            SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0)
            return true;
        list = comma == std::string_view::npos ? "" : list.substr(comma + 1);
    }
    return false;
}

// Pixels whose centres lie inside the rectangle.
SDL_Rect PixelRect(const Rect& rect) {
    // Both edges are rounded, not the width, so rectangles that share an edge neither overlap nor
    // leave a gap. Edges 10.4 and 15.6 become 10 and 16: six pixels, with centres from 10.5 to
    // 15.5.
    int x0 = static_cast<int>(std::lround(rect.xMin()));
    int y0 = static_cast<int>(std::lround(rect.yMin()));
    int x1 = static_cast<int>(std::lround(rect.xMax()));
    int y1 = static_cast<int>(std::lround(rect.yMax()));
    return {x0, y0, x1 - x0, y1 - y0};
}

// Relies on TextAlignment running row by row with three columns to a row, and on TextLineAlign
// numbering its values in the same column order.
TextLineAlign LineAlign(TextAlignment alignment) {
    return static_cast<TextLineAlign>(static_cast<int>(alignment) % 3);
}

// 0, 0.5 or 1: where the text's box sits between the rectangle's two edges.
float HorizontalShare(TextAlignment alignment) {
    return static_cast<float>(static_cast<int>(alignment) % 3) * 0.5f;
}
// The quotient is the row as the remainder is the column: value 5 gives row 1 and column 2, so the
// box sits halfway down (0.5) and against the right edge (1).
float VerticalShare(TextAlignment alignment) {
    return static_cast<float>(static_cast<int>(alignment) / 3) * 0.5f;
}

}  // namespace

// Records the size only. The object can draw nothing until a factory has set renderer_ and called
// Start.
Renderer::Renderer(int width, int height) : width_(width), height_(height) {}

// Also cleans up after a factory that threw halfway, which is why each handle is tested first. The
// order runs from dependents to owners: textures, renderer, then the window or surface it draws
// to, and the video system last.
Renderer::~Renderer() {
    // Cached textures belong to the SDL renderer, so they go first.
    texts_.reset();
    textures_.reset();
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The constructor is private, hence the plain new. From that point self owns whatever has been
// made, so a throw at any step releases the earlier ones.
std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height, std::string fontPath) {
    CheckSize(width, height);
    std::unique_ptr<Renderer> self(new Renderer(width, height));
    // A software renderer on a plain surface touches no video driver, so it needs no SDL_Init.
    self->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kScreenFormat);
    if (!self->surface_) throw std::runtime_error(SdlError("cannot make the offscreen surface"));
    self->renderer_ = SDL_CreateSoftwareRenderer(self->surface_);
    if (!self->renderer_) throw std::runtime_error(SdlError("cannot make the software renderer"));
    self->Start(fontPath);
    return self;
}

glm::ivec2 Renderer::LargestFitting(int width, int height, glm::ivec2 bounds) {
    // Whole pixels, the shape kept as closely as they allow; the limiting side fills its bound.
    const double scale =
        std::min(static_cast<double>(bounds.x) / width, static_cast<double>(bounds.y) / height);
    return {std::max(1, static_cast<int>(std::floor(width * scale))),
            std::max(1, static_cast<int>(std::floor(height * scale)))};
}

namespace {

// The usable area of the display the window would open on; nullopt when the driver tells none.
std::optional<glm::ivec2> UsableArea() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return std::nullopt;
    return glm::ivec2{usable.w, usable.h};
}

}  // namespace

glm::ivec2 Renderer::windowSize() const {
    if (!window_) return {width_, height_};
    glm::ivec2 size{0, 0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

std::unique_ptr<Renderer> Renderer::CreateWindow(std::string_view title, int width, int height,
                                                 std::optional<glm::ivec2> windowSize,
                                                 std::string fontPath) {
    CheckSize(width, height);
    if (windowSize && (windowSize->x <= 0 || windowSize->y <= 0))
        throw std::invalid_argument("Renderer: the window size " + std::to_string(windowSize->x) +
                                    "x" + std::to_string(windowSize->y) + " is not positive");
    std::unique_ptr<Renderer> self(new Renderer(width, height));
    // The host owns SIGINT and SIGTERM; SDL's handlers would turn them into a window event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(SdlError("cannot start the video system (no display?)"));
    self->videoStarted_ = true;
    const char* current = SDL_GetCurrentVideoDriver();
    if (const std::string_view driver = current ? current : "";
        ShowsNoWindow(driver) && !NamedByTheUser(driver)) {
        throw std::runtime_error("Renderer: no display to show a window on: SDL found only its " +
                                 std::string(driver) +
                                 " driver, which is used only when SDL_VIDEODRIVER names it");
    }
    const std::optional<glm::ivec2> usable = windowSize ? std::nullopt : UsableArea();
    glm::ivec2 size = windowSize ? *windowSize
                      : usable   ? LargestFitting(width, height, *usable)
                                 : glm::ivec2{width, height};
    self->window_ = SDL_CreateWindow(std::string(title).c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, size.x, size.y, SDL_WINDOW_RESIZABLE);
    if (!self->window_) throw std::runtime_error(SdlError("cannot open a window"));
    // The frame the window manager adds is known only once the window exists.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (usable && SDL_GetWindowBordersSize(self->window_, &top, &left, &bottom, &right) == 0 &&
        top + left + bottom + right > 0) {
        size = LargestFitting(width, height, *usable - glm::ivec2{left + right, top + bottom});
        SDL_SetWindowSize(self->window_, size.x, size.y);
        SDL_SetWindowPosition(self->window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    self->renderer_ = SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!self->renderer_)
        self->renderer_ = SDL_CreateRenderer(self->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!self->renderer_) throw std::runtime_error(SdlError("cannot make the window's renderer"));
    self->target_ =
        SDL_CreateTexture(self->renderer_, kScreenFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!self->target_ || SDL_SetRenderTarget(self->renderer_, self->target_) != 0)
        throw std::runtime_error(SdlError("cannot make the screen texture"));
    self->Start(fontPath);
    return self;
}

// Needs renderer_, because both caches create their textures with it. The blend mode set here
// governs untextured geometry; a textured draw takes the mode of its texture instead.
void Renderer::Start(const std::string& fontPath) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    textures_ = std::make_unique<TextureCache>(renderer_);
    texts_ = std::make_unique<TextCache>(renderer_, fontPath);
}

namespace {

// SDL's software rasteriser multiplies a textured triangle's doubled area in pixels by texel
// coordinates in 32-bit integers: once that passes about 2^29 for the texture's larger side it
// overflows, and the triangle shows texels from elsewhere. Larger triangles are cut in halves
// across their longest edge until each piece stays under half that; pieces wholly off the
// screen are dropped. Colours and texture coordinates run linearly across a triangle, so the
// pieces draw what the whole would have.
constexpr double kMaxAreaTimesSide = 268435456.0;  // 2^28
// Each cut halves the area: enough for triangles millions of pixels across; past that a piece
// is drawn as it is.
constexpr int kMaxCuts = 48;

// The cross product of two edges, in double to keep precision for huge coordinates. Its sign
// depends on the winding, so it is dropped. Corners (0,0), (100,0) and (0,50) give 5000.
double DoubledArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const double abx = b.position.x - a.position.x, aby = b.position.y - a.position.y;
    const double acx = c.position.x - a.position.x, acy = c.position.y - a.position.y;
    return std::abs(abx * acy - aby * acx);
}

// With a 1024-pixel texture side the limit is 2^28 / 2^10 = 262144. A right triangle with legs of
// 512 and 512 just meets it and is kept whole; legs of 1024 and 512 exceed it.
bool TooLarge(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, double side) {
    // Written so that a non-finite area counts as too large.
    return !(DoubledArea(a, b, c) * side <= kMaxAreaTimesSide);
}

double LargerSide(const Texture2D& texture) {
    return static_cast<double>(std::max(texture.width(), texture.height()));
}

// Lets an ordinary mesh go to SDL with its shared vertices untouched; a single oversized triangle
// sends the whole mesh through CutTriangles.
bool NeedsCutting(const std::vector<SDL_Vertex>& vertices, const int* indices, int count,
                  const Texture2D& texture) {
    const double side = LargerSide(texture);
    for (int i = 0; i + 2 < count; i += 3)
        if (TooLarge(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]],
                     side))
            return true;
    return false;
}

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    // The operands are promoted to int, so 255 + 255 + 1 does not wrap. The added 1 rounds halves
    // up: 10 and 13 give 12.
    auto mid = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
    SDL_Vertex m;
    m.position = {(a.position.x + b.position.x) * 0.5f, (a.position.y + b.position.y) * 0.5f};
    m.color = {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b),
               mid(a.color.a, b.color.a)};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) * 0.5f, (a.tex_coord.y + b.tex_coord.y) * 0.5f};
    return m;
}

struct Cutter {
    double side;
    float width;
    float height;
    std::vector<SDL_Vertex>& out;
    std::vector<int>& indices;

    void Add(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int cuts) {
        const float minX = std::min({a.position.x, b.position.x, c.position.x});
        const float maxX = std::max({a.position.x, b.position.x, c.position.x});
        const float minY = std::min({a.position.y, b.position.y, c.position.y});
        const float maxY = std::max({a.position.y, b.position.y, c.position.y});
        // Written so that a piece with a coordinate that is not a number counts as off the
        // screen: otherwise it would be cut to the limit, both halves each time.
        if (!(maxX >= 0.0f && maxY >= 0.0f && minX <= width && minY <= height)) return;
        if (cuts < kMaxCuts && TooLarge(a, b, c, side)) {
            auto length = [](const SDL_Vertex& p, const SDL_Vertex& q) {
                const double dx = q.position.x - p.position.x, dy = q.position.y - p.position.y;
                return dx * dx + dy * dy;
            };
            const double ab = length(a, b), bc = length(b, c), ca = length(c, a);
            if (ab >= bc && ab >= ca) {
                const SDL_Vertex m = Midpoint(a, b);
                Add(a, m, c, cuts + 1);
                Add(m, b, c, cuts + 1);
            } else if (bc >= ca) {
                const SDL_Vertex m = Midpoint(b, c);
                Add(a, b, m, cuts + 1);
                Add(a, m, c, cuts + 1);
            } else {
                const SDL_Vertex m = Midpoint(c, a);
                Add(a, b, m, cuts + 1);
                Add(m, b, c, cuts + 1);
            }
            return;
        }
        for (const SDL_Vertex* v : {&a, &b, &c}) {
            indices.push_back(static_cast<int>(out.size()));
            out.push_back(*v);
        }
    }
};

bool IsFinite(const SDL_Vertex& v) {
    return std::isfinite(v.position.x) && std::isfinite(v.position.y);
}

bool AllFinite(const std::vector<SDL_Vertex>& vertices) {
    return std::all_of(vertices.begin(), vertices.end(),
                       [](const SDL_Vertex& v) { return IsFinite(v); });
}

void KeepFiniteTriangles(const std::vector<SDL_Vertex>& vertices, const int* indices, int count,
                         std::vector<int>& out) {
    out.clear();
    for (int i = 0; i + 2 < count; i += 3) {
        if (IsFinite(vertices[indices[i]]) && IsFinite(vertices[indices[i + 1]]) &&
            IsFinite(vertices[indices[i + 2]]))
            out.insert(out.end(), indices + i, indices + i + 3);
    }
}

// Clears the outputs first, so they must not be the vectors being read; their capacity is kept for
// the next mesh.
void CutTriangles(const std::vector<SDL_Vertex>& vertices, const int* indices, int count,
                  const Texture2D& texture, int width, int height, std::vector<SDL_Vertex>& out,
                  std::vector<int>& outIndices) {
    out.clear();
    outIndices.clear();
    Cutter cutter{LargerSide(texture), static_cast<float>(width), static_cast<float>(height), out,
                  outIndices};
    // Takes whole triples only; one or two indices left over at the end are ignored.
    for (int i = 0; i + 2 < count; i += 3)
        cutter.Add(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], 0);
}

}  // namespace

void Renderer::Draw(const DrawList& list) {
    meshDraws_ = 0;
    // A clip set on the SDL renderer persists, so it is lifted before the frame starts and again
    // after the last item.
    SDL_RenderSetClipRect(renderer_, nullptr);
    Rgba8 clear = ToRgba8(list.clearColor());
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
    for (const DrawItem& item : list.Items()) {
        if (item.kind == DrawItemKind::Mesh) {
            if (ApplyClip(item.clip)) DrawMeshItem(list, item);
        } else {
            const DrawText& text = list.Texts()[item.textIndex];
            if (ApplyClip(text.clip)) DrawTextItem(text);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Runs once per frame and after the last text, because the cache judges age by counting these
    // calls.
    texts_->EndFrame();
    textures_->Sweep();
    ++framesDrawn_;
}

// Sets the clip for the next item, or returns false when the item must be skipped. An item without
// a clip still needs the call, or it would inherit the one before it.
bool Renderer::ApplyClip(const std::optional<Rect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return true;
    }
    // A clip from 10.2 to 10.4 rounds to 10 on both sides and has width 0, so its item is not
    // drawn.
    SDL_Rect pixels = PixelRect(*clip);
    // SDL reads an empty clip rectangle as no clipping; here it hides the item.
    if (pixels.w <= 0 || pixels.h <= 0) return false;
    SDL_RenderSetClipRect(renderer_, &pixels);
    return true;
}

void Renderer::DrawMeshItem(const DrawList& list, const DrawItem& item) {
    SDL_Texture* texture = nullptr;
    // A destroyed picture counts as absent: the mesh shows its vertex colours alone.
    if (item.texture && !item.texture->IsDestroyed()) {
        texture = textures_->Get(item.texture);
        if (!texture) return;
    }
    const DrawVertex* source = list.Vertices().data() + item.firstVertex;
    scratch_.resize(item.vertexCount);
    if (!item.transform) {
        std::memcpy(scratch_.data(), source, item.vertexCount * sizeof(DrawVertex));
    } else {
        const glm::mat4& toScreen = *item.transform;
        for (std::uint32_t i = 0; i < item.vertexCount; ++i) {
            glm::vec4 p = toScreen * glm::vec4(source[i].position, 0.0f, 1.0f);
            if (p.w != 0.0f && p.w != 1.0f) p /= p.w;
            scratch_[i].position = {p.x, p.y};
            std::memcpy(&scratch_[i].color, &source[i].color, sizeof(Rgba8));
            scratch_[i].tex_coord = {source[i].uv.x, source[i].uv.y};
        }
    }
    ++meshDraws_;
    const int* indices = list.Indices().data() + item.firstIndex;
    int indexCount = static_cast<int>(item.indexCount);
    if (!AllFinite(scratch_)) {
        // SDL would rasterise a corner at infinity across the whole screen, or worse; only the
        // triangles with all three corners on the plane are drawn.
        KeepFiniteTriangles(scratch_, indices, indexCount, finiteIndices_);
        indices = finiteIndices_.data();
        indexCount = static_cast<int>(finiteIndices_.size());
        if (indexCount == 0) return;
    }
    if (texture && NeedsCutting(scratch_, indices, indexCount, *item.texture)) {
        CutTriangles(scratch_, indices, indexCount, *item.texture, width_, height_, cut_,
                     cutIndices_);
        scratch_.swap(cut_);
        indices = cutIndices_.data();
        indexCount = static_cast<int>(cutIndices_.size());
        if (indexCount == 0) return;  // wholly off the screen
    }
    int failed = SDL_RenderGeometry(renderer_, texture, scratch_.data(),
                                    static_cast<int>(scratch_.size()), indices, indexCount);
    if (failed) LogOnce(geometryFailureLogged_, SdlError("cannot draw a mesh"));
}

void Renderer::DrawTextItem(const DrawText& text) {
    Rgba8 color = ToRgba8(text.color);
    // Returning before the cache lookup means an invisible text is never rendered or stored.
    if (color.a == 0) return;
    // A wrapping text in a rectangle of no width still breaks at every space.
    int wrapWidth = text.wrap ? std::max(1, static_cast<int>(std::lround(text.rect.width))) : 0;
    TextCache::Rendered rendered =
        texts_->Get(text.text, text.fontSize, wrapWidth, LineAlign(text.alignment));
    if (!rendered.texture) return;
    // A text 80 wide in a rectangle at x 100, 200 wide, is centred at 100 + 120 * 0.5 = 160. One
    // 240 wide gives 100 - 20 = 80 and overhangs equally on both sides.
    float x = text.rect.x + (text.rect.width - rendered.width) * HorizontalShare(text.alignment);
    float y = text.rect.y + (text.rect.height - rendered.height) * VerticalShare(text.alignment);
    // Whole pixels keep the glyphs as sharp as they were rendered.
    SDL_Rect target{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                    rendered.width, rendered.height};
    // Glyphs are cached in white and tinted here, so one texture serves a text in several colours.
    // The tint stays on the texture and must therefore be set before every copy.
    SDL_SetTextureColorMod(rendered.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(rendered.texture, color.a);
    if (SDL_RenderCopy(renderer_, rendered.texture, nullptr, &target) != 0)
        LogOnce(geometryFailureLogged_, SdlError("cannot draw a text"));
}

void Renderer::Present() {
    if (!window_) {
        // SDL may queue drawing commands; flushing carries them out on the offscreen surface.
        SDL_RenderFlush(renderer_);
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
    // The whole screen, as large as fits, centred: bars fill the rest.
    float scale = std::min(static_cast<float>(outputWidth) / width_,
                           static_cast<float>(outputHeight) / height_);
    // A 320x240 screen in a 1000x480 output has scale min(3.125, 2) = 2, so it is shown at 640x480
    // with bars of (1000 - 640) / 2 = 180 at the left and right.
    int shownWidth = static_cast<int>(std::lround(width_ * scale));
    int shownHeight = static_cast<int>(std::lround(height_ * scale));
    SDL_Rect shown{(outputWidth - shownWidth) / 2, (outputHeight - shownHeight) / 2, shownWidth,
                   shownHeight};
    SDL_RenderCopy(renderer_, target_, nullptr, &shown);
    SDL_RenderPresent(renderer_);
    // Makes the screen texture current again; otherwise the next Draw or ReadPixels would act on
    // the window.
    SDL_SetRenderTarget(renderer_, target_);
}

std::vector<Rgba8> Renderer::ReadPixels() const {
    // Widened before multiplying, so the pixel count is not computed in int.
    std::vector<Rgba8> pixels(static_cast<std::size_t>(width_) * height_);
    // RGBA32 names a byte order, red first, whatever the machine's endianness.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             width_ * static_cast<int>(sizeof(Rgba8))) != 0)
        throw std::runtime_error(SdlError("cannot read the screen's pixels"));
    return pixels;
}

void Renderer::SaveScreenshot(const std::string& path) const {
    // Encoded before the file is opened, so a failed read throws without truncating an existing
    // file.
    std::string png = Texture2D("Screenshot", width_, height_, ReadPixels()).EncodeToPng();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // The flush belongs to the test because a full disk may show only when buffered bytes are
    // written out.
    if (!file || !file.write(png.data(), static_cast<std::streamsize>(png.size())) || !file.flush())
        throw std::runtime_error("Renderer: cannot write the screenshot \"" + path +
                                 "\": " + std::strerror(errno));
}

void Renderer::PollEvents(InputEvents& events) {
    events.BeginFrame();
    if (!window_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                events.quitRequested = true;
                break;
            case SDL_MOUSEMOTION:
                pointer_.Moved(events, ToScreen(event.motion.x, event.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive here too: SDL reports the first finger as the left button.
                if (event.button.button != SDL_BUTTON_LEFT) break;
                if (event.type == SDL_MOUSEBUTTONDOWN) {
                    pointer_.Pressed(events, ToScreen(event.button.x, event.button.y));
                } else {
                    pointer_.Released(events, ToScreen(event.button.x, event.button.y));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (event.key.repeat != 0) break;
                if (auto key = KeyFromWindow(event.key.keysym.sym))
                    events.keys.emplace_back(*key, event.type == SDL_KEYDOWN);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    event.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    pointer_.Lost(events);
                    events.keysLost = true;
                }
                break;
            default:
                break;
        }
    }
    SystemPointer system;
    system.overWindow = SDL_GetMouseFocus() == window_;
    system.recordedDown = (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    system.buttonDown = system.recordedDown;
    // Asking the system is a round trip to the display server: only when the answer matters.
    if (events.pointerHeld ? !system.overWindow : system.recordedDown)
        system.buttonDown = (SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
    pointer_.EndOfEvents(events, system);
}

// For a 320x240 screen in a 1000x480 window the scale is 2 and left is 180, so window point (340,
// 100) is screen point (80, 50). Nothing is clamped: x 100, in the left bar, gives -40.
glm::vec2 Renderer::ToScreen(int windowX, int windowY) const {
    // In window points, so a high-density display gives the same answer.
    int windowWidth = 1, windowHeight = 1;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    float scale = std::min(static_cast<float>(windowWidth) / width_,
                           static_cast<float>(windowHeight) / height_);
    float left = (windowWidth - width_ * scale) * 0.5f;
    float top = (windowHeight - height_ * scale) * 0.5f;
    return {(windowX - left) / scale, (windowY - top) / scale};
}

// Dereferences both caches, so it is valid only once Start has run.
RenderStats Renderer::Stats() const {
    RenderStats stats;
    stats.framesDrawn = framesDrawn_;
    stats.textureUploads = textures_->uploads();
    stats.textRenders = texts_->renders();
    stats.meshDraws = meshDraws_;
    stats.cachedTextures = textures_->size();
    stats.cachedTexts = texts_->size();
    return stats;
}

// The caller's flag remembers the report, so an item that fails every frame does not fill the log.
void Renderer::LogOnce(bool& logged, const std::string& text) {
    if (logged) return;
    logged = true;
    Log::Error(text);
}

}  // namespace zindle
