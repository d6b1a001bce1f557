/*
 * Feeds a posed skeleton into the canvas's mesh building. Update moves the pose and marks the
 * vertices dirty; OnPopulateMesh then appends one block of vertices and triangles per drawn part
 * and records that block with its texture in runs_. mainTexture reads the same list, so before a
 * mesh has been populated it falls back to the base class's texture.
 */
#include "platform/skeleton/SkeletonGraphic.h"

#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/VertexHelper.h"

namespace zindle {

void SkeletonGraphic::setSkeletonData(std::shared_ptr<SkeletonDataAsset> asset) {
    instance_.setAsset(std::move(asset));
    SetMaterialDirty();
}

void SkeletonGraphic::setSkin(std::string skin) {
    instance_.setSkin(std::move(skin));
    SetMaterialDirty();
}

std::shared_ptr<Texture2D> SkeletonGraphic::mainTexture() const {
    if (runs_.empty() || !runs_.front().texture) return Graphic::mainTexture();
    return std::const_pointer_cast<Texture2D>(runs_.front().texture);
}

void SkeletonGraphic::Update() {
    instance_.Advance(
        static_cast<float>(GetSceneObject().GetScene()->GetEngine().GetTime().deltaTime()));
    // Done even when no track plays, so a pose changed by hand through GetSkeleton also reaches
    // the mesh.
    SetVerticesDirty();
}

void SkeletonGraphic::OnPopulateMesh(ui::VertexHelper& vertexHelper) {
    runs_.clear();
    instance_.ForEachPart(color(), [&](const SkeletonDrawPart& part) {
        ui::TexturedRun run;
        // Both counts are read before this part adds anything, which makes them its starting
        // offsets.
        run.firstVertex = static_cast<std::uint32_t>(vertexHelper.currentVertCount());
        run.vertexCount = static_cast<std::uint32_t>(part.vertices.size());
        run.firstIndex = static_cast<std::uint32_t>(vertexHelper.currentIndexCount());
        run.indexCount = static_cast<std::uint32_t>(part.triangles.size());
        run.texture = part.texture;
        const ui::Color32 rgba = ui::ToColor32(part.color);
        for (const SkeletonVertex& vertex : part.vertices)
            vertexHelper.AddVert({vertex.x, vertex.y, 0.0f}, rgba, part.TexturePoint(vertex));
        // A part's indices count from its own first vertex: with 4 vertices already in the helper,
        // triangle 0, 1, 2 becomes 4, 5, 6.
        const int first = static_cast<int>(run.firstVertex);
        for (std::size_t i = 0; i + 2 < part.triangles.size(); i += 3) {
            vertexHelper.AddTriangle(first + part.triangles[i], first + part.triangles[i + 1],
                                     first + part.triangles[i + 2]);
        }
        runs_.push_back(std::move(run));
    });
}

bool SkeletonGraphic::ContainsScreenPoint(glm::vec2 screenPoint, const Camera* eventCamera) {
    RectTransform* rect = rectTransform();
    // Builds a stale pose, so a hit test can come before the first Update.
    const std::shared_ptr<Skeleton>& skeleton = instance_.skeleton();
    glm::vec2 local{0.0f};
    if (rect == nullptr || !skeleton ||
        !ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, screenPoint,
                                                                      eventCamera, local))
        return false;
    const Rect bounds = skeleton->Bounds();
    // Nothing shown: the empty box at the origin must not catch a point there.
    return bounds.width > 0.0f && bounds.height > 0.0f && bounds.Contains(local);
}

}  // namespace zindle
