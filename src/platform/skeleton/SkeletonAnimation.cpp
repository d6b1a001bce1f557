/*
 * Advances a skeleton instance by the engine's frame time and, when drawn, turns each of its parts
 * into a screen-space mesh. Vertices go from skeleton space through the object's transform and
 * then the camera.
 */
#include "platform/skeleton/SkeletonAnimation.h"

#include <vector>

#include "platform/graphics/Camera.h"
#include "platform/graphics/DrawList.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace zindle {

void SkeletonAnimation::setSkeletonData(std::shared_ptr<SkeletonDataAsset> asset) {
    instance_.setAsset(std::move(asset));
}

void SkeletonAnimation::Update() {
    instance_.Advance(
        static_cast<float>(GetSceneObject().GetScene()->GetEngine().GetTime().deltaTime()));
}

void SkeletonAnimation::AppendTo(DrawList& list, const Camera& camera, float screenHeight) const {
    // Colour and material multiply per channel; ForEachPart receives the product as the tint.
    Color tint = color;
    if (const auto& material = sharedMaterial()) {
        const Color& c = material->color();
        tint = {tint.r * c.r, tint.g * c.g, tint.b * c.b, tint.a * c.a};
    }
    const Transform& transform = GetTransform();
    std::vector<DrawVertex>& vertices = drawn_;
    instance_.ForEachPart(tint, [&](const SkeletonDrawPart& part) {
        const Rgba8 rgba = ToRgba8(part.color);
        // The buffer is shared by all parts, so it must be emptied before each one.
        vertices.clear();
        for (const SkeletonVertex& vertex : part.vertices) {
            const glm::vec3 world = transform.TransformPoint({vertex.x, vertex.y, 0.0f});
            const glm::vec3 screen = camera.WorldToScreenPoint(world);
            // Texture points count from the bottom left, draw uvs from the top left.
            const glm::vec2 uv = part.TexturePoint(vertex);
            // Both vertical axes flip: at screenHeight 600, a screen y of 100 becomes 500, and a
            // texture v of 0.25 becomes 0.75.
            vertices.push_back({{screen.x, screenHeight - screen.y}, rgba, {uv.x, 1.0f - uv.y}});
        }
        list.AddMesh(vertices, part.triangles, part.texture);
    });
}

}  // namespace zindle
