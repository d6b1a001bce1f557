#pragma once
// What the world and UI skeleton components share: a pose of their skeleton asset, built when
// first needed, and the triangles it draws.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/base/Color.h"
#include "platform/graphics/Texture2D.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonDataAsset.h"

namespace zindle {

/// One visible slot's picture in the skeleton's space.
struct SkeletonDrawPart {
    std::span<const SkeletonVertex> vertices;
    std::span<const int> triangles;
    /// Null draws white.
    std::shared_ptr<const Texture2D> texture;
    /// The slot's and its attachment's colours times the tint.
    Color color;
    /// The sprite's rectangle in texture coordinates, counted from the texture's bottom left;
    /// a vertex's texture point is min + (u, v) * size.
    Rect uvArea{0, 0, 1, 1};

    glm::vec2 TexturePoint(const SkeletonVertex& vertex) const {
        return {uvArea.x + vertex.u * uvArea.width, uvArea.y + vertex.v * uvArea.height};
    }
};

/// The pose is made from the asset when first asked for and again whenever asset or skin
/// change. A copy shares the settings but makes a pose of its own.
class SkeletonInstance {
  public:
    SkeletonInstance() = default;
    SkeletonInstance(const SkeletonInstance& other);
    SkeletonInstance& operator=(const SkeletonInstance&) = delete;

    const std::shared_ptr<SkeletonDataAsset>& asset() const { return asset_; }
    void setAsset(std::shared_ptr<SkeletonDataAsset> asset);
    /// The skin the pose starts in ("" for the default one).
    const std::string& skin() const { return skin_; }
    void setSkin(std::string skin);

    /// The pose, built first if needed; null without an asset.
    const std::shared_ptr<Skeleton>& skeleton();

    /// Computes world transforms of the current local pose.
    void UpdatePose();

    /// Calls `draw` for every slot showing an attachment, in draw order.
    template <class F>
    void ForEachPart(const Color& tint, F&& draw);

  private:
    void Build();
    SkeletonDrawPart PartOf(int slotIndex, const Color& tint);

    std::shared_ptr<SkeletonDataAsset> asset_;
    std::string skin_;
    std::shared_ptr<Skeleton> skeleton_;
    bool stale_ = true;
    std::vector<SkeletonVertex> vertices_;
};

template <class F>
void SkeletonInstance::ForEachPart(const Color& tint, F&& draw) {
    if (!skeleton()) return;
    for (int slot : skeleton_->DrawOrder()) {
        if (skeleton_->Slots()[static_cast<std::size_t>(slot)].attachment == nullptr) continue;
        SkeletonDrawPart part = PartOf(slot, tint);
        if (!part.triangles.empty()) draw(part);
    }
}

}  // namespace zindle
