/*
 * Holds an asset, a skin and an animation name as settings, and builds the pose, the animation
 * state and the entry handles from them on demand. A change that cannot be applied in place sets
 * stale_, and the next call to skeleton(), state() or entryHandles() rebuilds all three together.
 * Advance goes through skeleton() as well, while PartOf and AnyTrackPlays use the built objects
 * directly and need them to exist.
 */
#include "platform/skeleton/SkeletonInstance.h"

namespace zindle {

namespace {

Color Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// Copies the settings only, so the copy never shares a pose or a running animation with its
// source.
SkeletonInstance::SkeletonInstance(const SkeletonInstance& other)
    : loop(other.loop),
      timeScale(other.timeScale),
      asset_(other.asset_),
      skin_(other.skin_),
      animationName_(other.animationName_) {}

void SkeletonInstance::setAsset(std::shared_ptr<SkeletonDataAsset> asset) {
    if (asset == asset_) return;
    asset_ = std::move(asset);
    // The old pose and state go at once: handles to them read as gone from now on.
    skeleton_.reset();
    state_.reset();
    handles_.reset();
    stale_ = true;
}

void SkeletonInstance::setSkin(std::string skin) {
    if (skin == skin_) return;
    skin_ = std::move(skin);
    // A named skin is swapped on the live pose. Going back to "" takes a rebuild, which also
    // starts animationName_ afresh.
    if (skeleton_ && !stale_ && !skin_.empty()) {
        skeleton_->SetSkin(skin_);
    } else {
        stale_ = true;
    }
}

std::string SkeletonInstance::animationName() const {
    // Until a build, this is the requested name; afterwards it is what track 0 really plays, even
    // if a caller set that on the state directly.
    if (stale_ || !state_) return animationName_;
    const TrackEntry* current = state_->GetCurrent(0);
    return current != nullptr ? current->AnimationName() : std::string();
}

void SkeletonInstance::setAnimationName(std::string name) {
    animationName_ = std::move(name);
    if (stale_ || !state_) return;
    if (animationName_.empty()) {
        // Naming the animation track 0 already plays does not restart it.
        state_->ClearTrack(0);
    } else if (animationName() != animationName_) {
        state_->SetAnimation(0, animationName_, loop);
    }
}

const std::shared_ptr<Skeleton>& SkeletonInstance::skeleton() {
    if (stale_) Build();
    return skeleton_;
}

const std::shared_ptr<AnimationState>& SkeletonInstance::state() {
    if (stale_) Build();
    return state_;
}

const std::shared_ptr<TrackEntryHandles>& SkeletonInstance::entryHandles() {
    if (stale_) Build();
    return handles_;
}

void SkeletonInstance::Build() {
    // Cleared before the asset check, so without an asset the getters return null and do not build
    // again on each call.
    stale_ = false;
    skeleton_.reset();
    state_.reset();
    handles_.reset();
    if (!asset_) return;
    skeleton_ = std::make_shared<Skeleton>(asset_->data());
    // Comes before the animation is applied, since resetting the slots later would undo what it
    // set on them.
    if (!skin_.empty() && skeleton_->SetSkin(skin_)) skeleton_->SetSlotsToSetupPose();
    state_ = std::make_shared<AnimationState>(asset_->data());
    handles_ = std::make_shared<TrackEntryHandles>(state_);
    if (!animationName_.empty()) {
        state_->SetAnimation(0, animationName_, loop);
        // Drawn before the first update, the pose is already the animation's first.
        state_->Apply(*skeleton_);
    }
    skeleton_->UpdateWorldTransform();
}

bool SkeletonInstance::AnyTrackPlays() const {
    for (int track = 0; track < AnimationState::kMaxTracks; ++track) {
        if (state_->GetCurrent(track) != nullptr) return true;
    }
    return false;
}

void SkeletonInstance::Advance(float seconds) {
    if (!skeleton()) return;
    // A listener may replace the asset, and so the state, while the state updates: the state
    // stays alive until its update returns, and the new pose waits for the next frame.
    const std::shared_ptr<AnimationState> state = state_;
    state->Update(seconds * timeScale);
    // Catches both outcomes of a replaced asset: stale_ if nothing was rebuilt yet, a different
    // state_ if the listener already asked for the new pose.
    if (stale_ || state != state_) return;
    // With no track playing the pose is left as it stands, but its world transforms still follow
    // changes made by hand.
    if (AnyTrackPlays()) state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

SkeletonDrawPart SkeletonInstance::PartOf(int slotIndex, const Color& tint) {
    const Slot& slot = skeleton_->Slots()[static_cast<std::size_t>(slotIndex)];
    skeleton_->ComputeWorldVertices(slotIndex, vertices_);
    SkeletonDrawPart part;
    part.vertices = vertices_;
    part.triangles = skeleton_->Triangles(slotIndex);
    // Multiplied channel by channel: alphas of 0.5, 0.5 and 1 give 0.25. The slot must have an
    // attachment.
    part.color = Times(Times(tint, slot.color), slot.attachment->color);
    if (const Sprite* sprite = asset_->SpriteAt(slot.attachment->spriteIndex);
        sprite != nullptr && sprite->texture()) {
        const float width = static_cast<float>(sprite->texture()->width());
        const float height = static_cast<float>(sprite->texture()->height());
        const Rect& area = sprite->rect();
        part.texture = sprite->texture();
        // Turns pixels into fractions of the texture: x 128 and width 64 on a 512 wide texture
        // give 0.25 and 0.125.
        part.uvArea = {area.x / width, area.y / height, area.width / width, area.height / height};
    }
    return part;
}

}  // namespace zindle
