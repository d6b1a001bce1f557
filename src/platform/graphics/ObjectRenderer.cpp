/*
 * Gives a renderer its own copy of a shared material on demand, and turns a sprite into a textured
 * quad. AppendTo settles tint, texture and uv area first, then takes four corners through the
 * Transform and the Camera to screen pixels. The two parts meet in sharedMaterial_: material()
 * puts the private copy there, so drawing picks it up without asking who owns it.
 */
#include "platform/graphics/ObjectRenderer.h"

#include <array>

#include "platform/graphics/Camera.h"
#include "platform/graphics/DrawList.h"
#include "platform/scene/Transform.h"

namespace zindle {

// Copies on the first call; ownsMaterial_ then makes later calls return the same instance until
// setSharedMaterial clears it. The texture stays shared, as only its pointer is copied.
const std::shared_ptr<Material>& ObjectRenderer::material() {
    if (ownsMaterial_) return sharedMaterial_;
    MaterialDescription copy;
    std::shared_ptr<Texture2D> texture;
    std::string name = "Material";
    if (sharedMaterial_) {
        copy.shader = sharedMaterial_->shader();
        copy.color = sharedMaterial_->color();
        copy.renderQueue = sharedMaterial_->renderQueue();
        texture = sharedMaterial_->mainTexture();
        name = sharedMaterial_->GetName();
    }
    sharedMaterial_ = std::make_shared<Material>(name + " (Instance)", copy, std::move(texture));
    ownsMaterial_ = true;
    return sharedMaterial_;
}

void SpriteRenderer::AppendTo(DrawList& list, const Camera& camera, float screenHeight) const {
    Color tint = color;
    std::shared_ptr<const Texture2D> texture;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (const auto& material = sharedMaterial()) {
        tint = {tint.r * material->color().r, tint.g * material->color().g,
                tint.b * material->color().b, tint.a * material->color().a};
        texture = material->mainTexture();
    }
    if (sprite && sprite->texture()) {
        texture = sprite->texture();
        // For a texture of 100 by 200 and a rect at x 10, y 20, 50 wide and 40 high, uv becomes x
        // 0.1, y 1 - 60/200 = 0.7, width 0.5 and height 0.2.
        const Rect& area = sprite->rect();
        const float w = static_cast<float>(sprite->texture()->width());
        const float h = static_cast<float>(sprite->texture()->height());
        // Sprite rects count from the texture's bottom left, draw uvs from its top left.
        uv = {area.x / w, 1.0f - (area.y + area.height) / h, area.width / w, area.height / h};
    }
    const Transform& transform = GetTransform();
    // A flip mirrors where the corners go; each keeps its part of the picture.
    const glm::vec2 half = size * 0.5f * glm::vec2(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f);
    // The order is bottom left, top left, top right, bottom right, and uvs must match it. With
    // width 100 and flipX, half.x is -50, so the corner with the picture's left edge lands at x
    // 50.
    const std::array<glm::vec2, 4> corners{glm::vec2{-half.x, -half.y}, glm::vec2{-half.x, half.y},
                                           glm::vec2{half.x, half.y}, glm::vec2{half.x, -half.y}};
    const std::array<glm::vec2, 4> uvs{glm::vec2{uv.x, uv.y + uv.height}, glm::vec2{uv.x, uv.y},
                                       glm::vec2{uv.x + uv.width, uv.y},
                                       glm::vec2{uv.x + uv.width, uv.y + uv.height}};
    std::array<DrawVertex, 4> vertices;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec3 world = transform.TransformPoint({corners[i], 0.0f});
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        // The y axis is turned over here: a point at 1900 from the bottom of a screen 1920 high is
        // drawn at 20 from the top.
        vertices[i] = {{screen.x, screenHeight - screen.y}, ToRgba8(tint), uvs[i]};
    }
    const std::array<int, 6> indices{0, 1, 2, 2, 3, 0};
    list.AddMesh(vertices, indices, texture);
}

}  // namespace zindle
