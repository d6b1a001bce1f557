#pragma once
// A skeleton drawn as a UI graphic: among the canvas's graphics in their order, and hit by the
// pointer where its pictures are.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/skeleton/SkeletonInstance.h"
#include "platform/ui/Graphic.h"

namespace zindle {

/// The skeleton's root sits at the rectangle's pivot; a design pixel of the skeleton is a unit of
/// the rectangle's space, and the rectangle's size plays no part. Every slot showing an
/// attachment draws its triangles with its sprite's texture, in the skeleton's draw order,
/// tinted by the slot's, the attachment's and the graphic's colours. A pointer hits it inside
/// the box around its shown attachments (Skeleton::Bounds), not its rectangle.
class SkeletonGraphic : public ui::Graphic {
  public:
    /// Changing the asset makes a new pose (and drops the old one's animations).
    const std::shared_ptr<SkeletonDataAsset>& skeletonData() const { return instance_.asset(); }
    void setSkeletonData(std::shared_ptr<SkeletonDataAsset> asset);
    /// The skin to show ("" for the default skin); a built pose switches at once.
    const std::string& skin() const { return instance_.skin(); }
    void setSkin(std::string skin);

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

    /// The texture of the first slot drawn; the others are in texturedRuns().
    std::shared_ptr<Texture2D> mainTexture() const override;
    std::span<const ui::TexturedRun> texturedRuns() const override { return runs_; }

    std::string TypeName() const override { return "SkeletonGraphic"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    void Update() override;
    void OnPopulateMesh(ui::VertexHelper& vertexHelper) override;
    bool ContainsScreenPoint(glm::vec2 screenPoint, const Camera* eventCamera) override;

  private:
    SkeletonInstance instance_;
    std::vector<ui::TexturedRun> runs_;
};

}  // namespace zindle
