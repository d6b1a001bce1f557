/*
 * Checks a texture region once, at construction, so that a finished sprite has a texture and a
 * rect within it.
 */
#include "platform/graphics/Sprite.h"

#include <stdexcept>

namespace zindle {

Sprite::Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, glm::vec2 pivot,
               float pixelsPerUnit)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {
    // Must come first: the rect test below reads the texture's size.
    if (!texture_) throw std::invalid_argument("Sprite: no texture");
    // Touching the edge is allowed, and so is an empty rect. In a 64-pixel-wide texture, x 48 with
    // width 16 passes and width 17 throws.
    if (rect.x < 0 || rect.y < 0 || rect.width < 0 || rect.height < 0 ||
        rect.xMax() > static_cast<float>(texture_->width()) ||
        rect.yMax() > static_cast<float>(texture_->height()))
        throw std::invalid_argument("Sprite: the rect lies outside the texture " +
                                    texture_->GetName());
    if (pixelsPerUnit <= 0) throw std::invalid_argument("Sprite: pixelsPerUnit must be positive");
    SetName(std::move(name));
}

std::shared_ptr<Sprite> Sprite::WholeOf(std::shared_ptr<Texture2D> texture) {
    if (!texture) throw std::invalid_argument("Sprite: no texture");
    Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    std::string name = texture->GetName();
    return std::make_shared<Sprite>(std::move(name), std::move(texture), whole);
}

}  // namespace zindle
