#include "platform/skeleton/SkeletonInstance.h"

namespace zindle {

namespace {

Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

SkeletonInstance::SkeletonInstance(const SkeletonInstance& other)
    : asset_(other.asset_), skin_(other.skin_) {}

void SkeletonInstance::setAsset(std::shared_ptr<SkeletonDataAsset> asset) {
    if (asset == asset_) return;
    asset_ = std::move(asset);
    stale_ = true;
}

void SkeletonInstance::setSkin(std::string skin) {
    if (skin == skin_) return;
    skin_ = std::move(skin);
    if (skeleton_ && !stale_ && !skin_.empty()) {
        // A live pose switches at once, keeping its animation.
        skeleton_->SetSkin(skin_);
    } else {
        stale_ = true;
    }
}

const std::shared_ptr<Skeleton>& SkeletonInstance::skeleton() {
    if (stale_) Build();
    return skeleton_;
}

void SkeletonInstance::Build() {
    stale_ = false;
    skeleton_.reset();
    if (!asset_) return;
    skeleton_ = std::make_shared<Skeleton>(asset_->data());
    if (!skin_.empty() && skeleton_->SetSkin(skin_)) skeleton_->SetSlotsToSetupPose();
    skeleton_->UpdateWorldTransform();
}

void SkeletonInstance::UpdatePose() {
    if (skeleton()) skeleton_->UpdateWorldTransform();
}

SkeletonDrawPart SkeletonInstance::PartOf(int slotIndex, const Color& tint) {
    const Slot& slot = skeleton_->Slots()[static_cast<std::size_t>(slotIndex)];
    skeleton_->ComputeWorldVertices(slotIndex, vertices_);
    SkeletonDrawPart part;
    part.vertices = vertices_;
    part.triangles = skeleton_->Triangles(slotIndex);
    part.color = Times(Times(tint, slot.color), slot.attachment->color);
    if (const Sprite* sprite = asset_->SpriteAt(slot.attachment->spriteIndex);
        sprite != nullptr && sprite->texture()) {
        const float width = static_cast<float>(sprite->texture()->width());
        const float height = static_cast<float>(sprite->texture()->height());
        const Rect& area = sprite->rect();
        part.texture = sprite->texture();
        part.uvArea = {area.x / width, area.y / height, area.width / width, area.height / height};
    }
    return part;
}

}  // namespace zindle
