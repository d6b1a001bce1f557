#pragma once
// One pose of a SkeletonData: bones with local and world transforms, slots with their colour
// and shown attachment, the draw order, and the world vertices of each slot's attachment.

#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Rect.h"
#include "platform/skeleton/SkeletonData.h"

namespace zindle {

/// A vertex in the skeleton's space (the root's parent space: design pixels, y up) with its UV
/// in 0..1 of the attachment's sprite rectangle (u to the right, v up).
struct SkeletonVertex {
    float x;
    float y;
    float u;
    float v;
};

/// A bone's local transform (in its parent's space) and world transform (the skeleton's space:
/// the world position of a local point p is (a*p.x + b*p.y + worldX, c*p.x + d*p.y + worldY)).
struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shearX = 0.0f;
    float shearY = 0.0f;
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float worldX = 0.0f;
    float worldY = 0.0f;
};

struct Slot {
    const SlotData* data = nullptr;
    int bone = 0;
    Color color;
    const Attachment* attachment = nullptr;  ///< Null when the slot shows nothing.
};

/// What animations blend over: the bones' local transforms and the slots' colours.
struct SkeletonBlendBase {
    struct BoneLocal {
        float x, y, rotation, scaleX, scaleY, shearX, shearY;
    };
    std::vector<BoneLocal> bones;
    std::vector<Color> colors;

    /// Copies `skeleton`'s values; allocates only when the skeleton is bigger than the last one.
    void Capture(const Skeleton& skeleton);
};

class Skeleton {
  public:
    /// Starts in the setup pose with world transforms computed.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& SharedData() const { return data_; }

    std::vector<Bone>& Bones() { return bones_; }
    const std::vector<Bone>& Bones() const { return bones_; }
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }
    /// Slot indices, first drawn first (behind).
    std::vector<int>& DrawOrder() { return drawOrder_; }
    const std::vector<int>& DrawOrder() const { return drawOrder_; }

    /// Bones, slots (colour, setup attachment in the current skin) and draw order as set up.
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    /// Computes every bone's world transform from the local ones, the root's parent being the
    /// identity (the component applies its own transform on top).
    void UpdateWorldTransform();

    /// Shows attachment `name` (from the current skin, else the default one) on the slot; an
    /// empty name hides the slot. An unknown slot or attachment logs an error and changes
    /// nothing.
    bool SetAttachment(std::string_view slot, std::string_view name);
    bool SetAttachment(int slotIndex, std::string_view name);
    /// Switches skins; each slot showing an attachment shows the one of that name in the new
    /// skin (else the default skin's), or nothing when neither has one. An unknown skin logs an
    /// error and changes nothing.
    bool SetSkin(std::string_view name);
    /// Null while only the default skin is in use.
    const Skin* GetSkin() const { return skin_; }

    /// Null when there is no such bone or slot.
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);

    /// Replaces `out` by the slot's attachment's vertices in the skeleton's space (nothing for
    /// an empty slot), from the current world transforms. Reuses `out`'s storage.
    void ComputeWorldVertices(int slotIndex, std::vector<SkeletonVertex>& out) const;
    /// Vertex indices of the slot's attachment, three per triangle; empty for an empty slot.
    const std::vector<int>& Triangles(int slotIndex) const;
    /// The sprite of the slot's attachment; null for an empty slot.
    const AssetRef* AttachmentSprite(int slotIndex) const;
    /// The axis-aligned box around every shown attachment's world vertices; empty at the origin
    /// when nothing shows.
    Rect Bounds() const;

  private:
    template <class F>
    void ForEachWorldVertex(const Slot& slot, F&& visit) const;

    std::shared_ptr<const SkeletonData> data_;
    const Skin* skin_ = nullptr;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
};

}  // namespace zindle
