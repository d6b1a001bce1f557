#pragma once
// What the world and UI skeleton components share: a pose of their skeleton asset and the
// animation state that moves it, built when first needed, and the triangles the pose draws.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/base/Color.h"
#include "platform/graphics/Texture2D.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonDataAsset.h"
#include "platform/skeleton/TrackEntryHandles.h"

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

/// The pose and the state are made from the asset when first asked for, and again whenever the
/// asset changes (the old ones, with their animations, are dropped). A copy shares the settings
/// but makes a pose and a state of its own.
class SkeletonInstance {
  public:
    SkeletonInstance() = default;
    SkeletonInstance(const SkeletonInstance& other);
    SkeletonInstance& operator=(const SkeletonInstance&) = delete;

    const std::shared_ptr<SkeletonDataAsset>& asset() const { return asset_; }
    void setAsset(std::shared_ptr<SkeletonDataAsset> asset);
    /// The skin ("" for the default one); a built pose switches at once.
    const std::string& skin() const { return skin_; }
    void setSkin(std::string skin);
    /// The animation track 0 plays: when built, the one playing there now ("" for none).
    /// Setting it on a built state plays it at once ("" clears track 0).
    std::string animationName() const;
    void setAnimationName(std::string name);
    /// Whether the animation started by animationName loops.
    bool loop = true;
    /// Multiplies the time the animation state is advanced by.
    float timeScale = 1.0f;

    /// The pose and the state (with the handles scripts keep its entries by), built first if
    /// needed; null without an asset.
    const std::shared_ptr<Skeleton>& skeleton();
    const std::shared_ptr<AnimationState>& state();
    const std::shared_ptr<TrackEntryHandles>& entryHandles();

    /// Advances the animation state by `seconds` times timeScale, poses the skeleton with it
    /// while a track plays (so that a pose set by hand holds otherwise), and computes the world
    /// transforms.
    void Advance(float seconds);

    /// Calls `draw` for every slot showing an attachment, in draw order.
    template <class F>
    void ForEachPart(const Color& tint, F&& draw);

  private:
    void Build();
    bool AnyTrackPlays() const;
    SkeletonDrawPart PartOf(int slotIndex, const Color& tint);

    std::shared_ptr<SkeletonDataAsset> asset_;
    std::string skin_;
    std::string animationName_;
    std::shared_ptr<Skeleton> skeleton_;
    std::shared_ptr<AnimationState> state_;
    std::shared_ptr<TrackEntryHandles> handles_;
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
