// The skeletal animation module ("ZindleSkeleton"): the world component (`SkeletonAnimation`),
// the UI graphic (`SkeletonGraphic`), the skeleton asset, and the pose they show (`Skeleton`,
// with its `Bone`s and `Slot`s). A bone or slot a script holds keeps its skeleton alive, so it
// stays safe to use after its component is gone (it then moves nothing on screen).

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/ObjectRenderer.h"
#include "platform/lua/ScriptHost.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonDataAsset.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::Skeleton;
using zindle::SkeletonAnimation;
using zindle::SkeletonGraphic;

/// A pose a script holds.
struct SkeletonRef {
    std::shared_ptr<Skeleton> skeleton;
};

/// A bone of a skeleton, by index.
struct BoneRef {
    std::shared_ptr<Skeleton> skeleton;
    int index = 0;

    zindle::Bone& Get() const { return skeleton->Bones()[static_cast<std::size_t>(index)]; }
};

/// A slot of a skeleton, by index.
struct SlotRef {
    std::shared_ptr<Skeleton> skeleton;
    int index = 0;

    zindle::Slot& Get() const { return skeleton->Slots()[static_cast<std::size_t>(index)]; }
};

std::optional<BoneRef> BoneOf(const std::shared_ptr<Skeleton>& skeleton, int index) {
    if (index < 0) return std::nullopt;
    return BoneRef{skeleton, index};
}

/// A local transform value of a bone, readable and writable.
template <float zindle::Bone::*Field>
auto& BoneProperty(zindle::lua::ClassBuilder<BoneRef>& bone, const std::string& name) {
    return bone.Property(
        name, [](const BoneRef& ref) { return ref.Get().*Field; },
        [](const BoneRef& ref, float value) { ref.Get().*Field = value; });
}

void RegisterBone(ScriptHost& host) {
    auto bone = host.Module(zindle::lua::kSkeletonModule).Class<BoneRef>("Bone");
    bone.ReadOnly("name", [](const BoneRef& ref) { return ref.Get().data->name; })
        .ReadOnly("parent",
                  [](const BoneRef& ref) { return BoneOf(ref.skeleton, ref.Get().parent); })
        .ReadOnly("worldX", [](const BoneRef& ref) { return ref.Get().worldX; })
        .ReadOnly("worldY", [](const BoneRef& ref) { return ref.Get().worldY; });
    BoneProperty<&zindle::Bone::x>(bone, "x");
    BoneProperty<&zindle::Bone::y>(bone, "y");
    BoneProperty<&zindle::Bone::rotation>(bone, "rotation");
    BoneProperty<&zindle::Bone::scaleX>(bone, "scaleX");
    BoneProperty<&zindle::Bone::scaleY>(bone, "scaleY");
    BoneProperty<&zindle::Bone::shearX>(bone, "shearX");
    BoneProperty<&zindle::Bone::shearY>(bone, "shearY");
}

void RegisterSlot(ScriptHost& host) {
    host.Module(zindle::lua::kSkeletonModule)
        .Class<SlotRef>("Slot")
        .ReadOnly("name", [](const SlotRef& ref) { return ref.Get().data->name; })
        .ReadOnly("bone", [](const SlotRef& ref) { return BoneOf(ref.skeleton, ref.Get().bone); })
        .Property(
            "color", [](const SlotRef& ref) { return ref.Get().color; },
            [](const SlotRef& ref, zindle::Color color) { ref.Get().color = color; })
        .ReadOnly("attachmentName",
                  [](const SlotRef& ref) {
                      const zindle::Attachment* shown = ref.Get().attachment;
                      return shown != nullptr ? shown->name : std::string();
                  })
        .Method("SetAttachment", [](const SlotRef& ref, const std::string& name) {
            return ref.skeleton->SetAttachment(ref.index, name);
        });
}

void RegisterSkeleton(ScriptHost& host) {
    host.Module(zindle::lua::kSkeletonModule)
        .Class<SkeletonRef>("Skeleton")
        .Method("FindBone",
                [](const SkeletonRef& ref, const std::string& name) {
                    return BoneOf(ref.skeleton, ref.skeleton->Data().FindBoneIndex(name));
                })
        .Method("FindSlot",
                [](const SkeletonRef& ref, const std::string& name) -> std::optional<SlotRef> {
                    const int index = ref.skeleton->Data().FindSlotIndex(name);
                    if (index < 0) return std::nullopt;
                    return SlotRef{ref.skeleton, index};
                })
        .Method("SetSkin", [](const SkeletonRef& ref,
                              const std::string& name) { return ref.skeleton->SetSkin(name); })
        .Method("SetAttachment",
                [](const SkeletonRef& ref, const std::string& slot, const std::string& name) {
                    return ref.skeleton->SetAttachment(slot, name);
                })
        .Method("SetToSetupPose", [](const SkeletonRef& ref) { ref.skeleton->SetToSetupPose(); })
        .Method("SetBonesToSetupPose",
                [](const SkeletonRef& ref) { ref.skeleton->SetBonesToSetupPose(); })
        .Method("SetSlotsToSetupPose",
                [](const SkeletonRef& ref) { ref.skeleton->SetSlotsToSetupPose(); })
        .Method("UpdateWorldTransform",
                [](const SkeletonRef& ref) { ref.skeleton->UpdateWorldTransform(); });
}

/// The pose of a component, nil without a skeleton asset.
template <class C>
std::optional<SkeletonRef> SkeletonOf(C& component) {
    std::shared_ptr<Skeleton> skeleton = component.GetSkeleton();
    if (!skeleton) return std::nullopt;
    return SkeletonRef{std::move(skeleton)};
}

void RegisterComponents(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kSkeletonModule);
    module.Class<zindle::SkeletonDataAsset>("SkeletonDataAsset").Base<zindle::Object>();
    module.Class<SkeletonAnimation>("SkeletonAnimation")
        .Base<zindle::ObjectRenderer>()
        .Constructor<>()
        .Property("skeletonData", &SkeletonAnimation::skeletonData,
                  &SkeletonAnimation::setSkeletonData)
        .Property(
            "skin", [](const SkeletonAnimation& c) { return c.skin(); },
            [](SkeletonAnimation& c, const std::string& skin) { c.setSkin(skin); })
        .Property("color", &SkeletonAnimation::color)
        .ReadOnly("Skeleton", [](SkeletonAnimation& c) { return SkeletonOf(c); });
    module.Class<SkeletonGraphic>("SkeletonGraphic")
        .Base<zindle::ui::Graphic>()
        .Constructor<>()
        .Property("skeletonData", &SkeletonGraphic::skeletonData, &SkeletonGraphic::setSkeletonData)
        .Property(
            "skin", [](const SkeletonGraphic& c) { return c.skin(); },
            [](SkeletonGraphic& c, const std::string& skin) { c.setSkin(skin); })
        .ReadOnly("Skeleton", [](SkeletonGraphic& c) { return SkeletonOf(c); });
}

}  // namespace

void RegisterSkeletons(ScriptHost& host) {
    RegisterBone(host);
    RegisterSlot(host);
    RegisterSkeleton(host);
    RegisterComponents(host);
}

}  // namespace tovrin::bindings
