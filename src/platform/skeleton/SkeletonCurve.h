#pragma once
// The shape of the way from one key of a skeleton timeline to the next.

namespace zindle {

/// Maps the fraction of the time between two keys to the fraction of the way between their
/// values. A Bézier curve runs from (0,0) through the handles (x1,y1) and (x2,y2) to (1,1), as a
/// CSS timing function; x1 and x2 lie in 0..1, so time never runs backwards.
struct SkeletonCurve {
    enum class Kind { Linear, Stepped, Bezier };

    Kind kind = Kind::Linear;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 1.0f;
    float y2 = 1.0f;

    static SkeletonCurve Bezier(float x1, float y1, float x2, float y2) {
        return {Kind::Bezier, x1, y1, x2, y2};
    }

    /// The fraction of the way at `fraction` (0..1) of the time; stepped holds 0 until the next
    /// key.
    float Apply(float fraction) const;
};

}  // namespace zindle
