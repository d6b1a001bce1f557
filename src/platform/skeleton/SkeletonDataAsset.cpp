/*
 * Holds parsed skeleton data together with its sprites and looks a sprite up by index, giving null
 * outside the list.
 */
#include "platform/skeleton/SkeletonDataAsset.h"

#include <stdexcept>

namespace zindle {

SkeletonDataAsset::SkeletonDataAsset(std::string name, std::shared_ptr<const SkeletonData> data,
                                     std::vector<std::shared_ptr<Sprite>> sprites)
    : data_(std::move(data)), sprites_(std::move(sprites)) {
    // Tests the member, since the parameter `data` has already been moved from.
    if (!data_) throw std::invalid_argument("SkeletonDataAsset: no data");
    SetName(std::move(name));
}

const Sprite* SkeletonDataAsset::SpriteAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= sprites_.size()) return nullptr;
    return sprites_[static_cast<std::size_t>(index)].get();
}

}  // namespace zindle
