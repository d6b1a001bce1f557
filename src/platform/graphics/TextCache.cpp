/*
 * Renders strings through SDL_ttf into SDL textures and keeps them by text, size, wrap width and
 * alignment. Get looks a request up and calls Render on a miss; Render takes its font from Font,
 * which keeps one per size. Get stamps the entry with the frame counter, and EndFrame compares
 * those stamps, frees stale textures and advances the counter. If the constructor cannot start the
 * library or load the font, fontData_ is left empty and Get then answers with empty results.
 */
#include "platform/graphics/TextCache.h"

#include <SDL.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/base/SharedLibrary.h"
#include "platform/graphics/internal/FontLibrary.h"

namespace zindle {
namespace {

// Any size opens the file's first face; it tells whether the bytes are a font at all.
constexpr int kProbeSize = 16;

// An empty file counts as a failure, because HasFont takes empty fontData_ to mean that there is
// no font.
bool ReadFile(const std::string& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream content;
    content << file.rdbuf();
    bytes = std::move(content).str();
    return !bytes.empty();
}

int WrappedAlign(TextLineAlign align) {
    switch (align) {
        case TextLineAlign::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case TextLineAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextLineAlign::Left:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

// The Key overload forwards here, so a stored key and a view of the same text hash alike; lookups
// by view depend on it.
std::size_t TextCache::KeyHash::operator()(const KeyView& key) const {
    std::size_t hash = std::hash<std::string_view>{}(key.text);
    for (int part : {key.fontSize, key.wrapWidth, static_cast<int>(key.align)})
        hash = hash * 31 + std::hash<int>{}(part);
    return hash;
}

TextCache::TextCache(SDL_Renderer* renderer, const std::string& fontPath)
    : renderer_(renderer), fontPath_(fontPath) {
    const FontLibrary* ttf = nullptr;
    try {
        ttf = &LoadedFontLibrary();
    } catch (const SharedLibraryError& error) {
        Log::Error(std::string("Renderer: cannot start the font library: ") + error.what() +
                   "; texts are not drawn");
        return;
    }
    if (ttf->init() != 0) {
        Log::Error(std::string("Renderer: cannot start the font library: ") + TTF_GetError() +
                   "; texts are not drawn");
        return;
    }
    // Set only after init succeeded: the destructor closes fonts and calls quit only when this is
    // non-null, which pairs quit with init.
    ttf_ = ttf;
    if (!ReadFile(fontPath, fontData_)) {
        Log::Error("Renderer: cannot read the font \"" + fontPath + "\"; texts are not drawn");
        fontData_.clear();
        return;
    }
    // The probe stays in fonts_ and serves later texts of size 16. On failure, clearing the bytes
    // makes HasFont false, so Get never reaches Font.
    if (!Font(kProbeSize)) {
        Log::Error("Renderer: \"" + fontPath + "\" is not a usable font (" + TTF_GetError() +
                   "); texts are not drawn");
        fontData_.clear();
    }
}

// Fonts are closed before quit, while the library still runs. fontData_ is destroyed after this
// body, so the bytes outlive the fonts reading them.
TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        if (entry.rendered.texture) SDL_DestroyTexture(entry.rendered.texture);
    if (!ttf_) return;
    for (auto& [size, font] : fonts_)
        if (font) ttf_->closeFont(font);
    ttf_->quit();
}

TextCache::Rendered TextCache::Get(std::string_view text, int fontSize, int wrapWidth,
                                   TextLineAlign align) {
    if (!HasFont() || text.empty() || fontSize <= 0) return {};
    // Widths of zero and below share one entry. It also keeps a negative width from becoming a
    // huge Uint32 in Render.
    KeyView view{text, fontSize, wrapWidth > 0 ? wrapWidth : 0, align};
    auto found = entries_.find(view);
    if (found == entries_.end()) {
        // A failed render is stored too, with a null texture, and is tried again only after
        // EndFrame has dropped the entry.
        Rendered rendered = Render(view);
        found = entries_
                    .emplace(Key{std::string(text), view.fontSize, view.wrapWidth, align},
                             Entry{rendered, 0})
                    .first;
    }
    found->second.lastUsed = frame_;
    return found->second.rendered;
}

void TextCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With 60 kept frames, a text last used in frame 10 survives while frame_ is 69 (59 < 60)
        // and is freed at 70. lastUsed never exceeds frame_, so the unsigned difference cannot
        // wrap.
        if (frame_ - it->second.lastUsed < kKeptFrames) {
            ++it;
            continue;
        }
        if (it->second.rendered.texture) SDL_DestroyTexture(it->second.rendered.texture);
        it = entries_.erase(it);
    }
    ++frame_;
}

TTF_Font* TextCache::Font(int fontSize) {
    auto found = fonts_.find(fontSize);
    if (found != fonts_.end()) return found->second;
    // The stream reads fontData_ in place, without a copy. The argument 1 below hands the stream
    // to SDL_ttf, which closes it.
    SDL_RWops* source = SDL_RWFromConstMem(fontData_.data(), static_cast<int>(fontData_.size()));
    TTF_Font* font = source ? ttf_->openFontRw(source, 1, fontSize) : nullptr;
    // A failure is remembered too, so a bad size is not retried every frame.
    fonts_.emplace(fontSize, font);
    return font;
}

TextCache::Rendered TextCache::Render(const KeyView& key) {
    ++renders_;
    TTF_Font* font = Font(key.fontSize);
    if (!font) {
        Log::Warning("Renderer: cannot open the font at size " + std::to_string(key.fontSize) +
                     ": " + TTF_GetError());
        return {};
    }
    // The alignment is state of the font, shared by all texts of this size, so it is set before
    // each render.
    ttf_->setFontWrappedAlign(font, WrappedAlign(key.align));
    // Rendering wants a terminated string; the view may point into a longer one.
    std::string text(key.text);
    SDL_Surface* surface = ttf_->renderUtf8BlendedWrapped(
        font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(key.wrapWidth));
    if (!surface) {
        // Logged once: the failure is cached with the text.
        Log::Warning("Renderer: cannot render the text \"" + text + "\": " + TTF_GetError());
        return {};
    }
    // The size is taken from the surface here, before the surface is freed.
    Rendered rendered{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!rendered.texture) {
        Log::Warning("Renderer: cannot upload the text \"" + text + "\": " + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
    return rendered;
}

}  // namespace zindle
