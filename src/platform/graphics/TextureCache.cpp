/*
 * Keeps device textures keyed by picture address, pairing each with a weak reference so that the
 * cache itself never keeps a picture alive. A lookup returns the stored upload or makes one, and a
 * sweep drops the entries whose pictures have gone.
 */
#include "platform/graphics/TextureCache.h"

#include <SDL.h>

#include "platform/base/Log.h"

namespace zindle {

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) Free(entry);
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<const Texture2D>& texture) {
    auto found = entries_.find(texture.get());
    if (found != entries_.end()) {
        // An expired source means the address now belongs to a different picture.
        if (!found->second.source.expired()) return found->second.texture;
        Free(found->second);
        entries_.erase(found);
    }
    // A null from a failed upload is stored as well, so later calls return it without trying or
    // logging again.
    Entry entry{texture, Upload(*texture)};
    entries_.emplace(texture.get(), entry);
    return entry.texture;
}

void TextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Locking keeps the picture alive while IsDestroyed is asked.
        auto source = it->second.source.lock();
        if (source && !source->IsDestroyed()) {
            ++it;
            continue;
        }
        Free(it->second);
        it = entries_.erase(it);
    }
}

SDL_Texture* TextureCache::Upload(const Texture2D& picture) {
    ++uploads_;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                          picture.width(), picture.height());
    if (texture &&
        SDL_UpdateTexture(texture, nullptr, picture.Pixels().data(),
                          picture.width() * static_cast<int>(sizeof(Rgba8))) == 0 &&
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) == 0) {
        return texture;
    }
    // The message is built before the texture is destroyed, while SDL_GetError still describes the
    // failed call.
    Log::Error("Renderer: cannot upload the texture \"" + picture.GetName() + "\" (" +
               std::to_string(picture.width()) + "x" + std::to_string(picture.height()) +
               "): " + SDL_GetError());
    if (texture) SDL_DestroyTexture(texture);
    return nullptr;
}

void TextureCache::Free(Entry& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
}

}  // namespace zindle
