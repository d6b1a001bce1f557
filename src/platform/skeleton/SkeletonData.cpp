/*
 * Lookups in loaded skeleton data. Misses are reported by value, as -1 or null, and nothing here
 * throws for an unknown name. Bones and slots are searched linearly, skins and animations through
 * maps.
 */
#include "platform/skeleton/SkeletonData.h"

namespace zindle {

const Attachment* Skin::Find(int slot, std::string_view attachment) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots.size()) return nullptr;
    const auto& named = slots[static_cast<std::size_t>(slot)];
    auto found = named.find(attachment);
    return found == named.end() ? nullptr : &found->second;
}

int SkeletonData::FindBoneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::FindSlotIndex(std::string_view name) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const SkeletonClip* SkeletonData::FindAnimation(std::string_view name) const {
    auto found = animations_.find(name);
    return found == animations_.end() ? nullptr : &found->second;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    auto found = skins_.find(name);
    return found == skins_.end() ? nullptr : &found->second;
}

// A skin needs to hold just what differs from the default one; a null `skin` goes straight to the
// default.
const Attachment* SkeletonData::FindAttachment(const Skin* skin, int slot,
                                               std::string_view name) const {
    if (skin) {
        if (const Attachment* attachment = skin->Find(slot, name)) return attachment;
    }
    return defaultSkin_ ? defaultSkin_->Find(slot, name) : nullptr;
}

// The pair is directed: a duration set for walk to run does not apply to run to walk, which gets
// the default unless listed too.
float SkeletonData::MixDuration(std::string_view from, std::string_view to) const {
    auto pairs = mixes_.find(from);
    if (pairs != mixes_.end()) {
        auto found = pairs->second.find(to);
        if (found != pairs->second.end()) return found->second;
    }
    return defaultMix_;
}

}  // namespace zindle
