#pragma once
// A region of a texture drawn as one picture.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/base/Rect.h"
#include "platform/graphics/Texture2D.h"
#include "platform/scene/Object.h"

namespace zindle {

class Sprite : public Object {
  public:
    /// Pixels of the texture per world unit when none is given.
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    /// `rect` is in texture pixels with y counted from the bottom row, `pivot` relative to the
    /// rect (0.5, 0.5 is its centre). The sprite holds the texture. Throws std::invalid_argument
    /// for a null texture or a rect outside it.
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect,
           glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = kDefaultPixelsPerUnit);
    /// The sprite over the whole texture, named after it.
    static std::shared_ptr<Sprite> WholeOf(std::shared_ptr<Texture2D> texture);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

  private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    glm::vec2 pivot_;
    float pixelsPerUnit_;
};

}  // namespace zindle
