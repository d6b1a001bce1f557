/*
 * Evaluates a keyframe curve at a given time, holding the end values outside the keys and
 * interpolating linearly or by cubic Hermite between them.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>

namespace zindle {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Interpolation interpolation)
    : keys_(std::move(keys)), interpolation_(interpolation) {}

float AnimationCurve::EndTime() const {
    return keys_.empty() ? 0.0f : keys_.back().time;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The returns above leave a time strictly between the first and last key, so `next` is neither
    // the first key nor the end. Where two inner keys share a time, that time already takes the
    // later key's value.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    float s = (time - a.time) / span;
    // With value 10 at 1 s and 20 at 3 s, time 1.5 gives s = 0.25 and the result 12.5.
    if (interpolation_ == Interpolation::Linear) return a.value + (b.value - a.value) * s;
    // Cubic Hermite basis; tangents are per second, so they scale by the span.
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace zindle
