/*
 * Keeps one pose as local bone values, the world matrices derived from them, and a colour and
 * attachment per slot. Resets and animation change the locals and slots; UpdateWorldTransform then
 * turns locals into matrices, and the vertex and bounds queries read only those matrices. After a
 * change to a bone they therefore still give the old placement until UpdateWorldTransform has run.
 * Bones and slots use the same indices as the SkeletonData, so an index looked up there serves
 * directly here.
 */
#include "platform/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "platform/base/Log.h"

namespace zindle {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// The accessor below returns a reference, so the empty answer must be an object that outlives the
// call.
const std::vector<int>& NoTriangles() {
    static const std::vector<int> none;
    return none;
}

}  // namespace

// World matrices are left out because they can be recomputed from the locals.
void SkeletonBlendBase::Capture(const Skeleton& skeleton) {
    const auto& sourceBones = skeleton.Bones();
    bones.resize(sourceBones.size());
    for (std::size_t i = 0; i < sourceBones.size(); ++i) {
        const Bone& bone = sourceBones[i];
        // The values are filled in by position and all are floats, so reordering BoneLocal's
        // fields without this list would still compile and mix them up.
        bones[i] = {bone.x,      bone.y,      bone.rotation, bone.scaleX,
                    bone.scaleY, bone.shearX, bone.shearY};
    }
    const auto& sourceSlots = skeleton.Slots();
    colors.resize(sourceSlots.size());
    for (std::size_t i = 0; i < sourceSlots.size(); ++i) colors[i] = sourceSlots[i].color;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->Bones().size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].data = &data_->Bones()[i];
        bones_[i].parent = data_->Bones()[i].parent;
    }
    slots_.resize(data_->Slots().size());
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->Slots()[i];
        slots_[i].bone = data_->Slots()[i].bone;
    }
    // Must follow both loops: the reset reads setup values through the data pointers set there.
    // The matrices in turn need the reset locals.
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : bones_) {
        const BoneData& setup = *bone.data;
        bone.x = setup.x;
        bone.y = setup.y;
        bone.rotation = setup.rotation;
        bone.scaleX = setup.scaleX;
        bone.scaleY = setup.scaleY;
        bone.shearX = setup.shearX;
        bone.shearY = setup.shearY;
    }
}

// Keeps the current skin: setup attachments are looked up in it, and the draw order returns to
// slot index order.
void Skeleton::SetSlotsToSetupPose() {
    drawOrder_.resize(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        slot.color = slot.data->color;
        slot.attachment =
            slot.data->attachment.empty()
                ? nullptr
                : data_->FindAttachment(skin_, static_cast<int>(i), slot.data->attachment);
        drawOrder_[i] = static_cast<int>(i);
    }
}

void Skeleton::UpdateWorldTransform() {
    for (Bone& bone : bones_) {
        float rotationX = (bone.rotation + bone.shearX) * kRadiansPerDegree;
        // The y axis has its own angle, 90 degrees on from the x axis, so unequal shears skew the
        // bone. With rotation 30, scale 1 and no shear, the x axis is (0.87, 0.5) and the y axis,
        // at 120 degrees, is (-0.5, 0.87).
        float rotationY = (bone.rotation + 90.0f + bone.shearY) * kRadiansPerDegree;
        float la = std::cos(rotationX) * bone.scaleX;
        float lb = std::cos(rotationY) * bone.scaleY;
        float lc = std::sin(rotationX) * bone.scaleX;
        float ld = std::sin(rotationY) * bone.scaleY;
        if (bone.parent < 0) {
            bone.a = la;
            bone.b = lb;
            bone.c = lc;
            bone.d = ld;
            bone.worldX = bone.x;
            bone.worldY = bone.y;
            continue;
        }
        // Parents come first, so the parent's world transform is already this frame's.
        const Bone& parent = bones_[static_cast<std::size_t>(bone.parent)];
        // Parent matrix times local matrix; the position goes through the parent's full transform.
        // With a parent at (100, 50) turned 90 degrees (a=0, b=-1, c=1, d=0), a child at local
        // (10, 0) lands at (100, 60).
        bone.a = parent.a * la + parent.b * lc;
        bone.b = parent.a * lb + parent.b * ld;
        bone.c = parent.c * la + parent.d * lc;
        bone.d = parent.c * lb + parent.d * ld;
        bone.worldX = parent.a * bone.x + parent.b * bone.y + parent.worldX;
        bone.worldY = parent.c * bone.x + parent.d * bone.y + parent.worldY;
    }
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view name) {
    int index = data_->FindSlotIndex(slot);
    if (index < 0) {
        Log::Error("Skeleton.SetAttachment: no slot \"" + std::string(slot) + "\"");
        return false;
    }
    return SetAttachment(index, name);
}

bool Skeleton::SetAttachment(int slotIndex, std::string_view name) {
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= slots_.size()) {
        Log::Error("Skeleton.SetAttachment: no slot " + std::to_string(slotIndex));
        return false;
    }
    Slot& slot = slots_[static_cast<std::size_t>(slotIndex)];
    if (name.empty()) {
        slot.attachment = nullptr;
        return true;
    }
    // Looked up before the slot is touched, so a failed lookup leaves the old attachment showing.
    const Attachment* attachment = data_->FindAttachment(skin_, slotIndex, name);
    if (!attachment) {
        Log::Error("Skeleton.SetAttachment: slot \"" + slot.data->name + "\" has no attachment \"" +
                   std::string(name) + "\"");
        return false;
    }
    slot.attachment = attachment;
    return true;
}

bool Skeleton::SetSkin(std::string_view name) {
    const Skin* skin = data_->FindSkin(name);
    if (!skin) {
        Log::Error("Skeleton.SetSkin: no skin \"" + std::string(name) + "\"");
        return false;
    }
    skin_ = skin;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        // A slot showing nothing has no name to look up and stays empty. One emptied by an earlier
        // switch thus does not come back with the next skin; it needs SetAttachment or
        // SetSlotsToSetupPose.
        if (slot.attachment)
            slot.attachment =
                data_->FindAttachment(skin_, static_cast<int>(i), slot.attachment->name);
    }
    return true;
}

Bone* Skeleton::FindBone(std::string_view name) {
    int index = data_->FindBoneIndex(name);
    // Points into the pose's own vector, so writing through it changes the pose and it must not
    // outlive the skeleton.
    return index < 0 ? nullptr : &bones_[static_cast<std::size_t>(index)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int index = data_->FindSlotIndex(name);
    return index < 0 ? nullptr : &slots_[static_cast<std::size_t>(index)];
}

// Visits the vertices in attachment order, which is what the triangle indices count in. Each is
// the weighted sum of where its bones would put it: bones giving x = 10 and x = 20 with weights
// 0.25 and 0.75 make 17.5. The weights are not normalised here.
template <class F>
void Skeleton::ForEachWorldVertex(const Slot& slot, F&& visit) const {
    const Attachment* attachment = slot.attachment;
    if (!attachment) return;
    for (std::size_t i = 0; i < attachment->VertexCount(); ++i) {
        auto [first, count] = attachment->vertexWeights[i];
        float x = 0.0f, y = 0.0f;
        for (int w = first; w < first + count; ++w) {
            const MeshWeight& weight = attachment->weights[static_cast<std::size_t>(w)];
            // A negative bone index stands for the slot's own bone.
            const Bone& bone =
                bones_[static_cast<std::size_t>(weight.bone < 0 ? slot.bone : weight.bone)];
            x += (bone.a * weight.x + bone.b * weight.y + bone.worldX) * weight.weight;
            y += (bone.c * weight.x + bone.d * weight.y + bone.worldY) * weight.weight;
        }
        // UVs are stored in pairs: vertex 3 reads elements 6 and 7.
        visit(SkeletonVertex{x, y, attachment->uvs[2 * i], attachment->uvs[2 * i + 1]});
    }
}

void Skeleton::ComputeWorldVertices(int slotIndex, std::vector<SkeletonVertex>& out) const {
    // Cleared before the index check, so a bad index also yields an empty list.
    out.clear();
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= slots_.size()) return;
    ForEachWorldVertex(slots_[static_cast<std::size_t>(slotIndex)],
                       [&](const SkeletonVertex& vertex) { out.push_back(vertex); });
}

const std::vector<int>& Skeleton::Triangles(int slotIndex) const {
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= slots_.size()) return NoTriangles();
    const Attachment* attachment = slots_[static_cast<std::size_t>(slotIndex)].attachment;
    return attachment ? attachment->triangles : NoTriangles();
}

const AssetRef* Skeleton::AttachmentSprite(int slotIndex) const {
    if (slotIndex < 0 || static_cast<std::size_t>(slotIndex) >= slots_.size()) return nullptr;
    const Attachment* attachment = slots_[static_cast<std::size_t>(slotIndex)].attachment;
    return attachment ? &attachment->sprite : nullptr;
}

Rect Skeleton::Bounds() const {
    // The box starts inside out, so the first vertex sets all four sides.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const Slot& slot : slots_) {
        ForEachWorldVertex(slot, [&](const SkeletonVertex& vertex) {
            minX = std::min(minX, vertex.x);
            minY = std::min(minY, vertex.y);
            maxX = std::max(maxX, vertex.x);
            maxY = std::max(maxY, vertex.y);
        });
    }
    // Still inside out means no vertex was visited. A single vertex gives equal sides and passes,
    // as a box of zero size.
    if (minX > maxX) return {};
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace zindle
