#pragma once
// Blends the samples of the clips being played and writes them onto the animated objects.

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace zindle {

class Sprite;
class Transform;

/// Collects weighted samples, then applies them below `root`. A curve property takes the
/// weighted mean of the samples; where the weights add up to less than 1 (a clip fading in
/// alone) the rest of the weight keeps the object's current value. Active flags and sprites
/// take the heaviest sample. Paths that name no object are skipped.
class AnimationPose {
  public:
    /// Adds `clip` sampled at `time` (inside the clip) with `weight`.
    void Add(const AnimationClip& clip, float time, float weight);
    /// Writes the pose onto `root` and its children and clears it.
    void ApplyTo(Transform& root);

  private:
    struct Channel {
        const std::string* path;
        AnimatedProperty property;
        float sum = 0.0f;
        float weight = 0.0f;
    };
    struct Step {
        const std::string* path;
        bool isSprite;
        float weight;
        bool active;
        std::shared_ptr<Sprite> sprite;
    };
    std::vector<Channel> channels_;
    std::vector<Step> steps_;
};

}  // namespace zindle
