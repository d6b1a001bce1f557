#pragma once
// A skeleton's animation: timelines of keys for bone transforms, slot colours, attachments and
// draw order, and events. Bone values are relative to the setup pose (offsets for rotate,
// translate and shear, factors for scale); colours, attachments and draw orders are absolute.

#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/skeleton/SkeletonCurve.h"

namespace zindle {

class Skeleton;
struct SkeletonBlendBase;

/// A point of an animation reported to listeners, with its values (the key's own where it has
/// them, else the declared ones). `time` is seconds into the animation.
struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    float time = 0.0f;
};

enum class BoneProperty { Rotate, Translate, Scale, Shear };

/// `x` holds the angle of a rotate key. `curve` shapes the way to the next key.
struct BoneKey {
    float time = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    SkeletonCurve curve;
};

struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotate;
    std::vector<BoneKey> keys;
};

struct ColorKey {
    float time = 0.0f;
    Color color;
    SkeletonCurve curve;
};

struct SlotColorTimeline {
    int slot = 0;
    std::vector<ColorKey> keys;
};

/// An empty name hides the slot.
struct AttachmentKey {
    float time = 0.0f;
    std::string name;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

/// `order` lists every slot index once, first drawn first; empty means the setup order.
struct DrawOrderKey {
    float time = 0.0f;
    std::vector<int> order;
};

/// One animation of a SkeletonData, filled by its reader. Keys of every timeline come in
/// increasing time; before the first key a timeline holds the first key's value, after the last
/// the last's.
struct SkeletonClip {
    std::string name;
    float duration = 0.0f;  ///< The last key's time.
    std::vector<BoneTimeline> bones;
    std::vector<SlotColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;
    std::vector<DrawOrderKey> drawOrder;
    std::vector<SkeletonEvent> events;  ///< In time order.

    /// Moves each bone value and slot colour the clip keys by (its value at `time` - `base`'s) *
    /// `weight`. Entries blended this way over one base with weights summing to 1 give their
    /// weighted mean; one entry at weight 1 replaces the base. Rotation takes the short way.
    void ApplyBlended(Skeleton& skeleton, const SkeletonBlendBase& base, float time,
                      float weight) const;
    /// Sets the attachments and the draw order the clip keys to their values at `time`.
    void ApplyDiscrete(Skeleton& skeleton, float time) const;
    /// Poses `skeleton` at `time` over its current pose: every keyed value replaced. Allocates
    /// a blend base each call; frames go through AnimationState.
    void Apply(Skeleton& skeleton, float time) const;
};

}  // namespace zindle
