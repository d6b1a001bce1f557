/*
 * Poses a Skeleton from timelines of keys. Bone values and slot colours can be mixed, so
 * ApplyBlended interpolates them between two keys and adds a weighted difference from a captured
 * base. Attachments and draw order cannot be mixed, so ApplyDiscrete takes them whole from the key
 * in force. The lookups assume at least one key per timeline, and the bone and slot indexes must
 * fit the skeleton being posed.
 */
#include "platform/skeleton/SkeletonClip.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/Skeleton.h"

namespace zindle {
namespace {

// The key at or before `time` and the curved fraction of the way to the next one (0 at or
// past the last key, or before the first).
template <class Key>
std::size_t KeyAt(const std::vector<Key>& keys, float time, float* fraction) {
    *fraction = 0.0f;
    // Finds the first key strictly later than `time`, so of several keys at the same time the last
    // one counts.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& key) { return t < key.time; });
    if (next == keys.begin()) return 0;
    std::size_t index = static_cast<std::size_t>(next - keys.begin()) - 1;
    if (next == keys.end()) return index;
    // With keys at 0, 1 and 3 and `time` 2, `next` is the key at 3, `index` is 1, the span is 2
    // and the curve is given 0.5.
    float span = next->time - keys[index].time;
    if (span > 0.0f) *fraction = keys[index].curve.Apply((time - keys[index].time) / span);
    return index;
}

// Steps: the key at or before `time`, the first one before it.
template <class Key>
const Key& StepAt(const std::vector<Key>& keys, float time) {
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& key) { return t < key.time; });
    return next == keys.begin() ? keys.front() : *(next - 1);
}

// An angle difference brought into -180..180, the short way round.
float ShortAngle(float degrees) {
    // 350 becomes 350 - 360 * 1 = -10, and -340 becomes 20.
    return degrees - 360.0f * std::round(degrees / 360.0f);
}

float Lerp(float from, float to, float fraction) {
    return from + (to - from) * fraction;
}

void ApplyBone(const BoneTimeline& timeline, Bone& bone, const SkeletonBlendBase::BoneLocal& base,
               float time, float weight) {
    float fraction = 0.0f;
    std::size_t index = KeyAt(timeline.keys, time, &fraction);
    const BoneKey& key = timeline.keys[index];
    // At the last key this is that key again, so interpolation yields its own value and no index
    // runs past the end.
    const BoneKey& next = timeline.keys[std::min(index + 1, timeline.keys.size() - 1)];
    const BoneData& setup = *bone.data;
    if (timeline.property == BoneProperty::Rotate) {
        // From 170 to -170 the difference of -340 shortens to 20, so halfway gives 180 instead of
        // swinging back through 0.
        float angle = key.x + ShortAngle(next.x - key.x) * fraction;
        bone.rotation += ShortAngle(setup.rotation + angle - base.rotation) * weight;
        return;
    }
    float x = Lerp(key.x, next.x, fraction);
    float y = Lerp(key.y, next.y, fraction);
    switch (timeline.property) {
        case BoneProperty::Translate:
            // Measured against `base` and added to the live value, so contributions from several
            // clips sum up independently of their order.
            bone.x += (setup.x + x - base.x) * weight;
            bone.y += (setup.y + y - base.y) * weight;
            break;
        case BoneProperty::Scale:
            bone.scaleX += (setup.scaleX * x - base.scaleX) * weight;
            bone.scaleY += (setup.scaleY * y - base.scaleY) * weight;
            break;
        case BoneProperty::Shear:
            bone.shearX += (setup.shearX + x - base.shearX) * weight;
            bone.shearY += (setup.shearY + y - base.shearY) * weight;
            break;
        // Rotation has returned above, because angles need the short way round; this case just
        // completes the switch.
        case BoneProperty::Rotate:
            break;
    }
}

void ApplyColor(const SlotColorTimeline& timeline, Color& color, const Color& base, float time,
                float weight) {
    float fraction = 0.0f;
    std::size_t index = KeyAt(timeline.keys, time, &fraction);
    const Color& from = timeline.keys[index].color;
    const Color& to = timeline.keys[std::min(index + 1, timeline.keys.size() - 1)].color;
    color.r += (Lerp(from.r, to.r, fraction) - base.r) * weight;
    color.g += (Lerp(from.g, to.g, fraction) - base.g) * weight;
    color.b += (Lerp(from.b, to.b, fraction) - base.b) * weight;
    color.a += (Lerp(from.a, to.a, fraction) - base.a) * weight;
}

}  // namespace

void SkeletonClip::ApplyBlended(Skeleton& skeleton, const SkeletonBlendBase& base, float time,
                                float weight) const {
    auto& bonesOut = skeleton.Bones();
    for (const BoneTimeline& timeline : bones) {
        auto bone = static_cast<std::size_t>(timeline.bone);
        ApplyBone(timeline, bonesOut[bone], base.bones[bone], time, weight);
    }
    auto& slotsOut = skeleton.Slots();
    for (const SlotColorTimeline& timeline : colors) {
        auto slot = static_cast<std::size_t>(timeline.slot);
        ApplyColor(timeline, slotsOut[slot].color, base.colors[slot], time, weight);
    }
}

void SkeletonClip::ApplyDiscrete(Skeleton& skeleton, float time) const {
    for (const AttachmentTimeline& timeline : attachments) {
        const AttachmentKey& key = StepAt(timeline.keys, time);
        Slot& slot = skeleton.Slots()[static_cast<std::size_t>(timeline.slot)];
        // The reader made sure some skin has the name; the current one may not.
        slot.attachment = key.name.empty() ? nullptr
                                           : skeleton.Data().FindAttachment(
                                                 skeleton.GetSkin(), timeline.slot, key.name);
    }
    // A clip without draw order keys leaves the skeleton's current order alone.
    if (drawOrder.empty()) return;
    const DrawOrderKey& key = StepAt(drawOrder, time);
    auto& order = skeleton.DrawOrder();
    if (key.order.empty()) {
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    } else {
        // The copy does not check sizes: a key must not list more slots than the skeleton has.
        std::copy(key.order.begin(), key.order.end(), order.begin());
    }
}

void SkeletonClip::Apply(Skeleton& skeleton, float time) const {
    SkeletonBlendBase base;
    // The base has to be captured before blending changes the pose. At weight 1 a value of 10 with
    // a target of 30 becomes 10 + (30 - 10) = 30.
    base.Capture(skeleton);
    ApplyBlended(skeleton, base, time, 1.0f);
    ApplyDiscrete(skeleton, time);
}

}  // namespace zindle
