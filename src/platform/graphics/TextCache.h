#pragma once
// The renderer's texts: the font opened once per size, and each text rendered once into a
// texture and kept while it is drawn. Texts are rendered white and tinted when drawn, so a text
// whose colour changes (a fade) is not rendered again. Used by Renderer only.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace zindle {

struct FontLibrary;

enum class TextLineAlign { Left, Center, Right };

class TextCache {
  public:
    /// Reads the font file; when it cannot, logs an error naming the file and draws no texts.
    TextCache(SDL_Renderer* renderer, const std::string& fontPath);
    /// Frees every text and font; the renderer must still exist.
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    bool HasFont() const { return !fontData_.empty(); }

    /// A text rendered white; `texture` is null when there is nothing to draw.
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    /// The text at `fontSize` pixels, broken at spaces to fit `wrapWidth` pixels when positive,
    /// lines aligned by `align`. The texture lives until EndFrame finds it unused for a while.
    Rendered Get(std::string_view text, int fontSize, int wrapWidth, TextLineAlign align);
    /// Frees the texts not drawn in the last kKeptFrames frames.
    void EndFrame();

    /// Frames an unused text stays, so a text that comes back soon is not rendered again.
    static constexpr std::uint64_t kKeptFrames = 60;
    std::size_t size() const { return entries_.size(); }
    /// How many texts were rendered since the cache was created.
    std::uint64_t renders() const { return renders_; }

  private:
    struct Key {
        std::string text;
        int fontSize;
        int wrapWidth;
        TextLineAlign align;
        bool operator==(const Key&) const = default;
    };
    struct KeyView {
        std::string_view text;
        int fontSize;
        int wrapWidth;
        TextLineAlign align;
    };
    // Lookups take a view, so finding a cached text copies nothing.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& key) const;
        std::size_t operator()(const Key& key) const {
            return (*this)(KeyView{key.text, key.fontSize, key.wrapWidth, key.align});
        }
    };
    struct KeyEqual {
        using is_transparent = void;
        static KeyView View(const Key& key) {
            return {key.text, key.fontSize, key.wrapWidth, key.align};
        }
        static const KeyView& View(const KeyView& key) { return key; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            KeyView x = View(a), y = View(b);
            return x.text == y.text && x.fontSize == y.fontSize && x.wrapWidth == y.wrapWidth &&
                   x.align == y.align;
        }
    };
    struct Entry {
        Rendered rendered;
        std::uint64_t lastUsed = 0;
    };

    TTF_Font* Font(int fontSize);
    Rendered Render(const KeyView& key);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    // Every font size reads the file's bytes from here; they must outlive the fonts.
    std::string fontData_;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<Key, Entry, KeyHash, KeyEqual> entries_;
    std::uint64_t frame_ = 0;
    std::uint64_t renders_ = 0;
    // Set once the font library is loaded and started.
    const FontLibrary* ttf_ = nullptr;
};

}  // namespace zindle
