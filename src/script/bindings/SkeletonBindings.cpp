// The skeletal animation module ("ZindleSkeleton"): the world component (`SkeletonAnimation`),
// the UI graphic (`SkeletonGraphic`), the skeleton asset, the pose they show (`Skeleton`, with
// its `Bone`s and `Slot`s) and the animation state moving it (`AnimationState`, `TrackEntry`,
// `Event`). A bone or slot a script holds keeps its skeleton alive, so it stays safe to use
// after its component is gone (it then moves nothing on screen). An animation state and its
// entries are held weakly: their listeners hold script functions, which often hold the entry or
// the state in turn, and a strong hold would keep a destroyed component's state alive for ever.
// Using a state whose component is gone, or an entry that has ended, raises an error saying so.

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/ObjectRenderer.h"
#include "platform/lua/FiniteNumbers.h"
#include "platform/lua/ScriptFunction.h"
#include "platform/lua/ScriptHost.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonDataAsset.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "platform/skeleton/TrackEntryHandles.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::AnimationState;
using zindle::Skeleton;
using zindle::SkeletonAnimation;
using zindle::SkeletonGraphic;
using zindle::TrackEntry;
using zindle::TrackEntryHandles;
using zindle::lua::ScriptFunction;

/// A pose a script holds.
struct SkeletonRef {
    // Shared ownership: the pose lives as long as a script holds this value, even when the
    // component has let go of it.
    std::shared_ptr<Skeleton> skeleton;
};

/// A bone of a skeleton, by index.
struct BoneRef {
    // The owner is held together with an index rather than a bare bone pointer, so whatever the
    // index refers to lives at least as long as this value.
    std::shared_ptr<Skeleton> skeleton;
    // Position in the Bones() of this same skeleton. It has no meaning for another skeleton, and
    // BoneOf keeps negative values out.
    int index = 0;

    // Looks the bone up anew on each use and does no range check, so the index must be a valid
    // one. It is const yet gives a mutable bone, which is what lets the property setters take a
    // const BoneRef.
    zindle::Bone& Get() const { return skeleton->Bones()[static_cast<std::size_t>(index)]; }
};

/// A slot of a skeleton, by index.
struct SlotRef {
    std::shared_ptr<Skeleton> skeleton;
    int index = 0;

    // The slot counterpart of BoneRef::Get: an unchecked lookup by index that gives mutable access
    // from a const reference.
    zindle::Slot& Get() const { return skeleton->Slots()[static_cast<std::size_t>(index)]; }
};

// Turns the "negative means none" convention of bone indices into an absent value for scripts. It
// serves a failed FindBone and the parent of a bone that has none: index -1 gives nil, while index
// 0 gives the bone at position 0.
std::optional<BoneRef> BoneOf(const std::shared_ptr<Skeleton>& skeleton, int index) {
    if (index < 0) return std::nullopt;
    return BoneRef{skeleton, index};
}

/// A local transform value of a bone, readable and writable.
template <float zindle::Bone::*Field>
auto& BoneProperty(zindle::lua::ClassBuilder<BoneRef>& bone, const std::string& name) {
    // The field is a template argument, so both lambdas capture nothing and each instantiation is
    // tied to one member. The setter stores the number and stops there: worldX and worldY are not
    // recomputed by it, and a script that needs them current calls UpdateWorldTransform on the
    // skeleton.
    return bone.Property(
        name, [](const BoneRef& ref) { return ref.Get().*Field; },
        [](const BoneRef& ref, float value) { ref.Get().*Field = value; });
}

// World positions are read-only because they are results of the local values registered below. The
// parent comes back as a new BoneRef sharing the same skeleton, so walking up the chain keeps the
// pose alive at each step.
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

// A slot refers to its bone by index too, so "bone" goes through BoneOf with the slot's own
// skeleton. Name and bone are fixed for scripts; what they can change is the colour and the
// attachment shown.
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
                      // A slot may show nothing, in which case the pointer is null. Scripts then
                      // read an empty string instead of nil, so they should compare with "" to
                      // detect an empty slot.
                      const zindle::Attachment* shown = ref.Get().attachment;
                      return shown != nullptr ? shown->name : std::string();
                  })
        .Method("SetAttachment", [](const SlotRef& ref, const std::string& name) {
            // Passes the slot's index, so no search by slot name takes place here, unlike in
            // Skeleton.SetAttachment, which is given the slot's name.
            return ref.skeleton->SetAttachment(ref.index, name);
        });
}

// Searches by name go to the shared skeleton data, which yields an index; the index is then paired
// with this particular pose. Two components showing the same data therefore give separate BoneRefs
// and SlotRefs for the same name.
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
                    // The index must be tested before it is wrapped, since SlotRef::Get casts it
                    // to an unsigned type: -1 would become a huge position.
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

/// A track entry a script holds: absent once the entry has ended.
struct TrackEntryRef {
    // Resolved afresh on each use. It yields null once the entry has ended, so no raw TrackEntry
    // pointer is ever stored in a script value.
    zindle::TrackEntryHandle handle;
    /// Hands out the entries the entry's listeners are called with.
    std::weak_ptr<TrackEntryHandles> handles;

    // The single gate to the entry for the properties below: a script touching an ended entry gets
    // an error it can read instead of a null dereference. Use the reference at once and don't
    // store it, as it says nothing about the entry's later life.
    TrackEntry& Get() const {
        TrackEntry* entry = handle.Get();
        if (entry == nullptr)
            throw zindle::MissingObjectError(
                "the track entry has ended (after its End listeners ran it is gone)");
        return *entry;
    }
};

// Wraps a raw entry for scripts, with null becoming nil. The caller must pass live handles,
// because they are dereferenced whenever the entry is not null. The result keeps them only weakly,
// through the conversion from shared to weak pointer.
std::optional<TrackEntryRef> EntryRefOf(const std::shared_ptr<TrackEntryHandles>& handles,
                                        TrackEntry* entry) {
    if (entry == nullptr) return std::nullopt;
    return TrackEntryRef{handles->HandleOf(entry), handles};
}

/// An animation state a script holds: absent once its component made a new one or is gone.
struct AnimationStateRef {
    std::weak_ptr<TrackEntryHandles> handles;

    // Locking tests for life and takes a hold in one step, so the handles can't vanish between the
    // check and the use. The returned pointer keeps them alive while the caller works; callers
    // therefore keep it for one call and never store it.
    std::shared_ptr<TrackEntryHandles> Get() const {
        std::shared_ptr<TrackEntryHandles> live = handles.lock();
        if (!live)
            throw zindle::MissingObjectError(
                "the animation state is gone (its component was destroyed or given other "
                "skeleton data)");
        return live;
    }
};

// Passes a good number through unchanged, which lets it sit directly inside an argument list.
// Arguments are evaluated before the call, so a refused value throws before the animation state is
// touched. The text in "what" opens the message, as in "delay expected a finite number, got ...".
float FiniteArgument(float value, const char* what) {
    if (!zindle::lua::IsEngineNumber(value))
        throw zindle::lua::ArgumentError(std::string(what) + " expected a finite number, got " +
                                         std::to_string(value));
    return value;
}

/// A script function as a listener; kept recognisable so the property can read it back.
struct ScriptListener {
    ScriptFunction function;
    // Weak because this object is itself stored in an entry that belongs to the same animation
    // state.
    std::weak_ptr<TrackEntryHandles> handles;

    // Without live handles the call is silently skipped, as there is nothing to wrap the entry
    // with. Otherwise "live" holds them until the script function returns. Dereferencing the
    // optional is valid because the address of a reference is never null, so EntryRefOf can't
    // answer nullopt here.
    void operator()(TrackEntry& entry) const {
        if (auto live = handles.lock()) function.Call(*EntryRefOf(live, &entry));
    }
};

struct ScriptEventListener {
    ScriptFunction function;
    std::weak_ptr<TrackEntryHandles> handles;

    // Works as ScriptListener does, with the event passed to the function as a second argument.
    void operator()(TrackEntry& entry, const zindle::SkeletonEvent& event) const {
        if (auto live = handles.lock()) function.Call(*EntryRefOf(live, &entry), event);
    }
};

/// A listener property of TrackEntry: set with a function (nil clears it), read back as set.
template <TrackEntry::Listener TrackEntry::*Field>
void ListenerProperty(zindle::lua::ClassBuilder<TrackEntryRef>& entry, const std::string& name) {
    // Each instantiation serves one std::function member of TrackEntry. An entry has one function
    // per kind of listener, so a second assignment replaces the first instead of adding to it.
    entry.Property(
        name,
        [](const TrackEntryRef& ref) {
            // target() gives null when the member is empty or holds some other callable, such as
            // one set from C++. Both cases read back as an absent function, so only what a script
            // has set is ever shown to scripts.
            const ScriptListener* listener = (ref.Get().*Field).template target<ScriptListener>();
            return listener != nullptr ? listener->function : ScriptFunction();
        },
        [](const TrackEntryRef& ref, ScriptFunction function) {
            // The entry is resolved before anything else, so assigning to an ended entry raises
            // the error even when the value is nil.
            TrackEntry& entry = ref.Get();
            if (!function.IsPresent()) {
                entry.*Field = nullptr;
            } else {
                entry.*Field = ScriptListener{std::move(function), ref.handles};
            }
        });
}

// Every member of TrackEntry except IsEnded goes through Get() and raises an error once the entry
// has ended. Events are plain data and carry no such check.
void RegisterTrackEntry(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kSkeletonModule);
    module.Class<zindle::SkeletonEvent>("Event")
        .ReadOnly("name", &zindle::SkeletonEvent::name)
        .ReadOnly("intValue", &zindle::SkeletonEvent::intValue)
        .ReadOnly("floatValue", &zindle::SkeletonEvent::floatValue)
        .ReadOnly("stringValue", &zindle::SkeletonEvent::stringValue)
        .ReadOnly("time", &zindle::SkeletonEvent::time);
    auto entry = module.Class<TrackEntryRef>("TrackEntry");
    // Tests the handle itself instead of calling Get(), so a script can ask this after the end
    // without an error and use it to guard its other accesses.
    entry.ReadOnly("IsEnded", [](const TrackEntryRef& ref) { return !ref.handle; })
        .ReadOnly("AnimationName",
                  [](const TrackEntryRef& ref) { return ref.Get().AnimationName(); })
        .ReadOnly("TrackIndex", [](const TrackEntryRef& ref) { return ref.Get().TrackIndex(); })
        .ReadOnly("TrackTime", [](const TrackEntryRef& ref) { return ref.Get().TrackTime(); })
        .ReadOnly("AnimationTime",
                  [](const TrackEntryRef& ref) { return ref.Get().AnimationTime(); })
        .ReadOnly("IsComplete", [](const TrackEntryRef& ref) { return ref.Get().IsComplete(); })
        .ReadOnly("Next",
                  [](const TrackEntryRef& ref) {
                      // Get() comes first, so an ended entry raises an error here and does not
                      // pass for one without a successor. Nil means that nothing follows, or that
                      // the handles are gone.
                      TrackEntry* next = ref.Get().Next();
                      auto handles = ref.handles.lock();
                      return handles ? EntryRefOf(handles, next) : std::nullopt;
                  })
        .Property(
            "Loop", [](const TrackEntryRef& ref) { return ref.Get().Loop; },
            [](const TrackEntryRef& ref, bool loop) { ref.Get().Loop = loop; })
        .Property(
            "TimeScale", [](const TrackEntryRef& ref) { return ref.Get().TimeScale; },
            [](const TrackEntryRef& ref, float scale) { ref.Get().TimeScale = scale; })
        .Property(
            "MixDuration", [](const TrackEntryRef& ref) { return ref.Get().MixDuration; },
            [](const TrackEntryRef& ref, float seconds) { ref.Get().MixDuration = seconds; })
        .Property(
            "Delay", [](const TrackEntryRef& ref) { return ref.Get().Delay; },
            [](const TrackEntryRef& ref, float seconds) { ref.Get().Delay = seconds; })
        .Property(
            "Event",
            [](const TrackEntryRef& ref) {
                // Written out by hand because OnEvent takes the event as well as the entry, so it
                // has another type than the Listener members that ListenerProperty accepts.
                const auto* listener = ref.Get().OnEvent.target<ScriptEventListener>();
                return listener != nullptr ? listener->function : ScriptFunction();
            },
            [](const TrackEntryRef& ref, ScriptFunction function) {
                TrackEntry& target = ref.Get();
                if (!function.IsPresent()) {
                    target.OnEvent = nullptr;
                } else {
                    target.OnEvent = ScriptEventListener{std::move(function), ref.handles};
                }
            });
    // The script names drop the "On" prefix of the members: a function assigned to entry.Start
    // ends up in OnStart.
    ListenerProperty<&TrackEntry::OnStart>(entry, "Start");
    ListenerProperty<&TrackEntry::OnInterrupt>(entry, "Interrupt");
    ListenerProperty<&TrackEntry::OnComplete>(entry, "Complete");
    ListenerProperty<&TrackEntry::OnEnd>(entry, "End");
}

// Every method first goes through Ref::Get, so a state whose component is gone raises an error
// before any argument is applied. Methods that yield an entry wrap it with the same handles, so
// the script gets a TrackEntryRef or nil and never a raw pointer.
void RegisterAnimationState(ScriptHost& host) {
    using Ref = AnimationStateRef;
    host.Module(zindle::lua::kSkeletonModule)
        .Class<Ref>("AnimationState")
        .Method("SetAnimation",
                [](const Ref& ref, int track, const std::string& name, bool loop) {
                    // Kept in a local because it is needed twice: to reach the state, and then to
                    // wrap the entry that the state returns.
                    auto handles = ref.Get();
                    return EntryRefOf(handles, handles->State()->SetAnimation(track, name, loop));
                })
        .Method("AddAnimation",
                [](const Ref& ref, int track, const std::string& name, bool loop, float delay) {
                    auto handles = ref.Get();
                    // The delay is checked while the arguments are evaluated, so a refused one
                    // queues nothing.
                    return EntryRefOf(
                        handles, handles->State()->AddAnimation(track, name, loop,
                                                                FiniteArgument(delay, "delay")));
                })
        .Method("SetEmptyAnimation",
                [](const Ref& ref, int track, float mixDuration) {
                    auto handles = ref.Get();
                    return EntryRefOf(handles,
                                      handles->State()->SetEmptyAnimation(
                                          track, FiniteArgument(mixDuration, "mixDuration")));
                })
        .Method("ClearTrack",
                [](const Ref& ref, int track) { ref.Get()->State()->ClearTrack(track); })
        .Method("ClearTracks", [](const Ref& ref) { ref.Get()->State()->ClearTracks(); })
        .Method("GetCurrent",
                [](const Ref& ref, int track) {
                    // A null from GetCurrent reaches the script as nil through EntryRefOf, so a
                    // script should test the result before using it.
                    auto handles = ref.Get();
                    return EntryRefOf(handles, handles->State()->GetCurrent(track));
                })
        .Method("SetMix",
                [](const Ref& ref, const std::string& from, const std::string& to, float seconds) {
                    ref.Get()->State()->SetMix(from, to, FiniteArgument(seconds, "seconds"));
                })
        .Method("GetMix",
                [](const Ref& ref, const std::string& from, const std::string& to) {
                    return ref.Get()->State()->GetMix(from, to);
                })
        .Property(
            "TimeScale", [](const Ref& ref) { return ref.Get()->State()->TimeScale; },
            [](const Ref& ref, float scale) { ref.Get()->State()->TimeScale = scale; });
}

/// The animation state of a component, nil without a skeleton asset.
template <class C>
std::optional<AnimationStateRef> StateOf(C& component) {
    // The strong pointer lives only for this call; what is handed out converts to a weak one, so a
    // script holding the state does not prolong it.
    std::shared_ptr<TrackEntryHandles> handles = component.GetTrackEntryHandles();
    if (!handles) return std::nullopt;
    return AnimationStateRef{handles};
}

/// The pose of a component, nil without a skeleton asset.
template <class C>
std::optional<SkeletonRef> SkeletonOf(C& component) {
    // Unlike StateOf, this hands on the strong pointer, and by move, so the script becomes a
    // co-owner of the pose.
    std::shared_ptr<Skeleton> skeleton = component.GetSkeleton();
    if (!skeleton) return std::nullopt;
    return SkeletonRef{std::move(skeleton)};
}

// The two component classes offer nearly the same members but differ in their base: one is a world
// renderer, the other a UI graphic. "Skeleton" and "AnimationState" ask the component again on
// each read, so after new skeleton data is set, a script should read them anew instead of using
// the values it kept.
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
        .Property("animationName", &SkeletonAnimation::animationName,
                  [](SkeletonAnimation& c, const std::string& name) { c.setAnimationName(name); })
        .Property("loop", &SkeletonAnimation::loop, &SkeletonAnimation::setLoop)
        .Property("timeScale", &SkeletonAnimation::timeScale, &SkeletonAnimation::setTimeScale)
        .ReadOnly("Skeleton", [](SkeletonAnimation& c) { return SkeletonOf(c); })
        .ReadOnly("AnimationState", [](SkeletonAnimation& c) { return StateOf(c); });
    // "color" is registered on SkeletonAnimation but not here, so this class adds no such property
    // of its own.
    module.Class<SkeletonGraphic>("SkeletonGraphic")
        .Base<zindle::ui::Graphic>()
        .Constructor<>()
        .Property("skeletonData", &SkeletonGraphic::skeletonData, &SkeletonGraphic::setSkeletonData)
        .Property(
            "skin", [](const SkeletonGraphic& c) { return c.skin(); },
            [](SkeletonGraphic& c, const std::string& skin) { c.setSkin(skin); })
        .Property("animationName", &SkeletonGraphic::animationName,
                  [](SkeletonGraphic& c, const std::string& name) { c.setAnimationName(name); })
        .Property("loop", &SkeletonGraphic::loop, &SkeletonGraphic::setLoop)
        .Property("timeScale", &SkeletonGraphic::timeScale, &SkeletonGraphic::setTimeScale)
        .ReadOnly("Skeleton", [](SkeletonGraphic& c) { return SkeletonOf(c); })
        .ReadOnly("AnimationState", [](SkeletonGraphic& c) { return StateOf(c); });
}

}  // namespace

// The value types go in first and the components last, since the components' properties hand out
// Skeleton and AnimationState values, and those in turn lead to bones, slots and entries.
void RegisterSkeletons(ScriptHost& host) {
    RegisterBone(host);
    RegisterSlot(host);
    RegisterSkeleton(host);
    RegisterTrackEntry(host);
    RegisterAnimationState(host);
    RegisterComponents(host);
}

}  // namespace tovrin::bindings
