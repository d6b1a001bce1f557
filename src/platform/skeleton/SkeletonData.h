#pragma once
// A skeleton file as loaded: bones, slots, skins with their attachments, events, animations and
// the mix table. Immutable once read; any number of Skeleton poses and AnimationStates share one.
// The format is described in docs/skeleton.md.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Color.h"
#include "platform/reflect/AssetRef.h"
#include "platform/skeleton/SkeletonClip.h"

namespace zindle {

/// Raised for a skeleton file that does not describe a skeleton: "<file>: "<member>": <reason>".
class SkeletonDataError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A bone's setup pose, in its parent's space: design pixels, degrees counter-clockwise.
struct BoneData {
    std::string name;
    int parent = -1;  ///< Index of the parent bone, which comes earlier; -1 for the root.
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shearX = 0.0f;
    float shearY = 0.0f;
    float length = 0.0f;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color;
    std::string attachment;  ///< Shown in the setup pose; empty for none.
};

/// One weighted position of a mesh vertex: `x`, `y` in the space of `bone` (-1: the slot's bone).
struct MeshWeight {
    int bone = -1;
    float x = 0.0f;
    float y = 0.0f;
    float weight = 1.0f;
};

/// An image on a slot: a region (a quad) or a mesh. Both come down to vertices with UVs in 0..1
/// of the sprite's rectangle (u to the right, v up) and triangles indexing them.
struct Attachment {
    enum class Type { Region, Mesh };

    std::string name;
    Type type = Type::Region;
    AssetRef sprite;
    int spriteIndex = 0;  ///< Index of `sprite` in SkeletonData::Sprites().
    Color color;
    std::vector<float> uvs;  ///< u, v per vertex.
    std::vector<int> triangles;
    /// Per vertex, the range of `weights` summed into its world position. A region's four
    /// corners (bottom left, bottom right, top right, top left) are unweighted vertices.
    std::vector<std::pair<int, int>> vertexWeights;
    std::vector<MeshWeight> weights;

    std::size_t VertexCount() const { return vertexWeights.size(); }
};

/// Attachments by slot and name.
struct Skin {
    std::string name;
    std::vector<std::map<std::string, Attachment, std::less<>>> slots;  ///< Indexed by slot.

    const Attachment* Find(int slot, std::string_view attachment) const;
};

/// An event's declared values, which each key may override.
struct EventData {
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

class SkeletonData {
  public:
    /// Reads a skeleton file. Throws SkeletonDataError naming `fileName` and the member at fault.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view json,
                                                     const std::string& fileName);

    const std::vector<BoneData>& Bones() const { return bones_; }
    const std::vector<SlotData>& Slots() const { return slots_; }
    const std::map<std::string, Skin, std::less<>>& Skins() const { return skins_; }
    const std::map<std::string, EventData, std::less<>>& Events() const { return events_; }
    const std::map<std::string, SkeletonClip, std::less<>>& Animations() const {
        return animations_;
    }
    /// Every sprite the attachments name, each once.
    const std::vector<AssetRef>& Sprites() const { return sprites_; }

    /// -1 when there is no such bone or slot.
    int FindBoneIndex(std::string_view name) const;
    int FindSlotIndex(std::string_view name) const;
    const SkeletonClip* FindAnimation(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    /// The "default" skin, or null when the file has none.
    const Skin* DefaultSkin() const { return defaultSkin_; }
    /// The attachment `name` of `slot` in `skin` or else in the default skin; null if neither
    /// has it.
    const Attachment* FindAttachment(const Skin* skin, int slot, std::string_view name) const;

    /// Seconds over which `to` replaces `from`: the pair's own or the file's default.
    float MixDuration(std::string_view from, std::string_view to) const;
    float DefaultMix() const { return defaultMix_; }

  private:
    friend class SkeletonDataReader;

    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::map<std::string, Skin, std::less<>> skins_;
    const Skin* defaultSkin_ = nullptr;
    std::map<std::string, EventData, std::less<>> events_;
    std::map<std::string, SkeletonClip, std::less<>> animations_;
    std::vector<AssetRef> sprites_;
    float defaultMix_ = 0.0f;
    std::map<std::string, std::map<std::string, float, std::less<>>, std::less<>> mixes_;
};

}  // namespace zindle
