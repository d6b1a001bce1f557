#pragma once
// The renderer's uploads of pictures: one device texture per Texture2D object, made when the
// object is first drawn and freed once the object is gone or destroyed. A Texture2D's pixels never
// change, so an upload stays right for the object's whole life. Used by Renderer only.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/graphics/Texture2D.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace zindle {

class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    /// Frees every upload; the renderer must still exist.
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The upload of `texture`, made on first use. Null when the upload failed (logged once per
    /// texture); the texture stays valid until Sweep finds its picture gone.
    SDL_Texture* Get(const std::shared_ptr<const Texture2D>& texture);
    /// Frees the uploads whose pictures are gone or destroyed.
    void Sweep();

    std::size_t size() const { return entries_.size(); }
    /// How many uploads were made since the cache was created.
    std::uint64_t uploads() const { return uploads_; }

  private:
    struct Entry {
        // Tells a live picture from a new one at the address of a freed one.
        std::weak_ptr<const Texture2D> source;
        SDL_Texture* texture = nullptr;
    };
    SDL_Texture* Upload(const Texture2D& picture);
    static void Free(Entry& entry);

    SDL_Renderer* renderer_;
    std::unordered_map<const Texture2D*, Entry> entries_;
    std::uint64_t uploads_ = 0;
};

}  // namespace zindle
