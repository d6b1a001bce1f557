#pragma once
// A skeleton drawn in the world: the pose of a skeleton asset, animated each frame and drawn
// like a sprite renderer, through the cameras.

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/graphics/DrawList.h"
#include "platform/graphics/ObjectRenderer.h"
#include "platform/skeleton/SkeletonInstance.h"

namespace zindle {

/// The skeleton's root sits at the object's position, turned and scaled with it; a design pixel
/// of the skeleton is a world unit. Every slot showing an attachment draws its triangles with
/// its sprite's texture, in the skeleton's draw order, tinted by the slot's, the attachment's,
/// `color` and the material's colours. Sorted among the other renderers by sorting layer and
/// order (ObjectRenderer).
class SkeletonAnimation : public ObjectRenderer {
  public:
    Color color = Color::White();

    /// Changing the asset makes a new pose (and drops the old one's animations).
    const std::shared_ptr<SkeletonDataAsset>& skeletonData() const { return instance_.asset(); }
    void setSkeletonData(std::shared_ptr<SkeletonDataAsset> asset);
    /// The skin to show ("" for the default skin); a built pose switches at once.
    const std::string& skin() const { return instance_.skin(); }
    void setSkin(std::string skin) { instance_.setSkin(std::move(skin)); }

    /// The animation track 0 plays; setting it plays it at once ("" clears the track). Read
    /// before the pose is built, the one it will start with.
    std::string animationName() const { return instance_.animationName(); }
    void setAnimationName(std::string name) { instance_.setAnimationName(std::move(name)); }
    /// Whether the animation started through animationName loops.
    bool loop() const { return instance_.loop; }
    void setLoop(bool loop) { instance_.loop = loop; }
    /// Multiplies the game time the animations advance by.
    float timeScale() const { return instance_.timeScale; }
    void setTimeScale(float scale) { instance_.timeScale = scale; }

    /// The pose and the animation state moving it, built first if needed; null without an
    /// asset.
    std::shared_ptr<Skeleton> GetSkeleton() { return instance_.skeleton(); }
    std::shared_ptr<AnimationState> GetAnimationState() { return instance_.state(); }
    /// Handles to the state's entries that go absent when the entries end; null without an
    /// asset.
    std::shared_ptr<TrackEntryHandles> GetTrackEntryHandles() { return instance_.entryHandles(); }

    void AppendTo(DrawList& list, const Camera& camera, float screenHeight) const override;

    std::string TypeName() const override { return "SkeletonAnimation"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    void Update() override;

  private:
    // Built on first use, which may be a draw.
    mutable SkeletonInstance instance_;
    // Reused by every draw, so a warmed-up frame allocates nothing here.
    mutable std::vector<DrawVertex> drawn_;
};

}  // namespace zindle
