#pragma once
// A value over time: keys with a value each, joined by straight lines or by Hermite splines.

#include <vector>

namespace zindle {

/// One key of a curve. Tangents are slopes (value per second) on each side of the key; linear
/// curves ignore them.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

/// Keys in increasing time. Before the first key the curve holds the first value, after the
/// last the last value.
class AnimationCurve {
  public:
    enum class Interpolation { Linear, Hermite };

    AnimationCurve() = default;
    AnimationCurve(std::vector<Keyframe> keys, Interpolation interpolation);

    /// The value at `time`.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    Interpolation interpolation() const { return interpolation_; }
    /// The time of the last key (0 without keys).
    float EndTime() const;

  private:
    std::vector<Keyframe> keys_;
    Interpolation interpolation_ = Interpolation::Linear;
};

}  // namespace zindle
