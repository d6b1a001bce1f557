#pragma once
// A loaded skeleton file: the data shared by every pose made from it, and the sprites its
// attachments show.

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Sprite.h"
#include "platform/scene/Object.h"
#include "platform/skeleton/SkeletonData.h"

namespace zindle {

class SkeletonDataAsset : public Object {
  public:
    /// `sprites` in the order of data->Sprites(); a missing one draws its attachments white.
    /// Throws std::invalid_argument for null data.
    SkeletonDataAsset(std::string name, std::shared_ptr<const SkeletonData> data,
                      std::vector<std::shared_ptr<Sprite>> sprites = {});

    const std::shared_ptr<const SkeletonData>& data() const { return data_; }
    /// The sprite of an attachment's spriteIndex; null when there is none.
    const Sprite* SpriteAt(int index) const;

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace zindle
