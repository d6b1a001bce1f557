/*
 * Builds tweens out of getter and setter pairs and hands them to a shared registry, which owns and
 * advances them. Each factory ends in Adopt, which records the frame of creation and returns a
 * handle made of the registry, a slot and its generation. Once per frame the hook set in the
 * constructor calls Tick, which passes the frame's durations and number on to the registry. The
 * kill functions only describe what to match; the registry does the search and the killing.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenRegistry.h"

#include <glm/vec2.hpp>

#include <stdexcept>

namespace zindle {

TweenSystem::TweenSystem(Engine& engine)
    : engine_(engine), registry_(std::make_shared<TweenRegistry>()) {
    // The hook keeps a reference to the Time, not its values, so each call reads the durations of
    // the frame being run. It also holds this, so it must not run once the system is gone.
    const Time& time = engine.GetTime();
    hook_ =
        engine.AddFrameSystem([this, &time] { Tick(time.deltaTime(), time.unscaledDeltaTime()); });
}

TweenSystem::~TweenSystem() {
    // An engine-owned system goes while its engine shuts down, when hooks no longer run.
    if (Engine::HasCurrent() && &Engine::Current() == &engine_) engine_.RemoveHook(hook_);
}

TweenSystem& TweenSystem::Install(Engine& engine) {
    // A second system would hook itself into the frame as well, so one is built only when the
    // engine has none. Repeated calls are harmless and leave running tweens alone.
    if (!engine.HasService<TweenSystem>()) engine.SetService(std::make_unique<TweenSystem>(engine));
    return engine.Service<TweenSystem>();
}

TweenSystem& TweenSystem::Of(const Engine& engine) {
    if (!engine.HasService<TweenSystem>())
        throw std::logic_error("the engine has no tween system; install it first");
    return engine.Service<TweenSystem>();
}

// The reference is taken before the move because the pointer is empty afterwards; the tween itself
// stays where it is. Its slot is read after Add, once the registry has it.
TweenHandle TweenSystem::Adopt(std::unique_ptr<Tween> tween) {
    Tween& added = *tween;
    // The frame number lets the registry hold the tween back for the rest of this frame: one added
    // in frame 7 first moves in frame 8.
    const std::uint32_t generation =
        registry_->Add(std::move(tween), engine_.GetTime().frameCount());
    return TweenHandle(registry_, added.slot, generation);
}

template <class T>
TweenHandle TweenSystem::ValueTo(std::function<T()> getter, std::function<void(const T&)> setter,
                                 const T& to, float duration) {
    // The empty handle means there is no object to watch, so nothing but the caller keeps what the
    // two functions use alive.
    return Adopt(std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), to, duration,
                                                 Handle<Object>()));
}

// The template's body is in this source file, so these four instantiations are the ones other
// files can link against. A new value type needs its own entry here.
template TweenHandle TweenSystem::ValueTo<float>(std::function<float()>,
                                                 std::function<void(const float&)>, const float&,
                                                 float);
template TweenHandle TweenSystem::ValueTo<glm::vec2>(std::function<glm::vec2()>,
                                                     std::function<void(const glm::vec2&)>,
                                                     const glm::vec2&, float);
template TweenHandle TweenSystem::ValueTo<glm::vec3>(std::function<glm::vec3()>,
                                                     std::function<void(const glm::vec3&)>,
                                                     const glm::vec3&, float);
template TweenHandle TweenSystem::ValueTo<glm::vec4>(std::function<glm::vec4()>,
                                                     std::function<void(const glm::vec4&)>,
                                                     const glm::vec4&, float);

// Not being a template, this takes lambdas directly, while ValueTo cannot deduce T from a lambda
// and needs it spelled out.
TweenHandle TweenSystem::FloatTo(std::function<float()> getter,
                                 std::function<void(const float&)> setter, float to,
                                 float duration) {
    return ValueTo<float>(std::move(getter), std::move(setter), to, duration);
}

namespace {

// The getters and setters reach the transform through a raw pointer; the value tween only calls
// them while its guard handle to the transform is alive.
Handle<Object> Guard(Object& object) {
    return Handle<Object>::FromRaw(&object);
}

}  // namespace

TweenHandle TweenSystem::MoveLocal(Transform& transform, glm::vec3 to, float duration) {
    Transform* t = &transform;
    return Adopt(std::make_unique<ValueTween<glm::vec3>>(
        [t] { return t->GetLocalPosition(); }, [t](const glm::vec3& v) { t->SetLocalPosition(v); },
        to, duration, Guard(transform)));
}

// Start, steps and end are all world positions, so a parent that moves meanwhile does not carry
// the path along as it does with MoveLocal.
TweenHandle TweenSystem::MoveWorld(Transform& transform, glm::vec3 to, float duration) {
    Transform* t = &transform;
    return Adopt(std::make_unique<ValueTween<glm::vec3>>(
        [t] { return t->GetPosition(); }, [t](const glm::vec3& v) { t->SetPosition(v); }, to,
        duration, Guard(transform)));
}

TweenHandle TweenSystem::MoveLocalX(Transform& transform, float to, float duration) {
    Transform* t = &transform;
    return Adopt(std::make_unique<ValueTween<float>>([t] { return t->GetLocalPosition().x; },
                                                     [t](const float& x) {
                                                         // The position is read afresh at every step so that
                                                         // changes to y and z survive. From (1, 2, 3), a step
                                                         // to x = 5 writes (5, 2, 3); if other code then sets
                                                         // y to 9, a step to x = 6 writes (6, 9, 3).
                                                         glm::vec3 position = t->GetLocalPosition();
                                                         position.x = x;
                                                         t->SetLocalPosition(position);
                                                     },
                                                     to, duration, Guard(transform)));
}

TweenHandle TweenSystem::ScaleLocal(Transform& transform, glm::vec3 to, float duration) {
    Transform* t = &transform;
    return Adopt(std::make_unique<ValueTween<glm::vec3>>(
        [t] { return t->GetLocalScale(); }, [t](const glm::vec3& v) { t->SetLocalScale(v); }, to,
        duration, Guard(transform)));
}

namespace {

// Checked when the tween is created, before anything reaches the registry, so a graphic of the
// wrong kind throws at the call and leaves no tween behind.
IColorTarget& RequireColorTarget(Object& graphic) {
    auto* target = dynamic_cast<IColorTarget*>(&graphic);
    if (target == nullptr)
        throw std::invalid_argument("a colour tween needs a graphic with a colour");
    return *target;
}

}  // namespace

TweenHandle TweenSystem::ColorTo(Object& graphic, glm::vec4 to, float duration) {
    // The interface pointer and the guard handle refer to the same object, so the guard covers the
    // use of g in both lambdas.
    IColorTarget* g = &RequireColorTarget(graphic);
    return Adopt(std::make_unique<ValueTween<glm::vec4>>(
        [g] { return g->GetTweenColor(); }, [g](const glm::vec4& c) { g->SetTweenColor(c); }, to,
        duration, Guard(graphic)));
}

TweenHandle TweenSystem::FadeTo(Object& graphic, float alpha, float duration) {
    IColorTarget* g = &RequireColorTarget(graphic);
    return Adopt(std::make_unique<ValueTween<float>>([g] { return g->GetTweenColor().a; },
                                                     [g](const float& a) {
                                                         // Only alpha is replaced in the colour just read. A
                                                         // fade created after a ColorTo on the same graphic
                                                         // therefore keeps that tween's r, g and b of this
                                                         // frame and overrides its alpha; created before it,
                                                         // the fade is overwritten.
                                                         glm::vec4 color = g->GetTweenColor();
                                                         color.a = a;
                                                         g->SetTweenColor(color);
                                                     },
                                                     alpha, duration, Guard(graphic)));
}

// The sequence is registered while still empty and filled through the handle. As it does not move
// in the frame it was created in, the rest of that frame is left for filling it.
SequenceHandle TweenSystem::NewSequence() {
    return SequenceHandle(Adopt(std::make_unique<Sequence>()));
}

int TweenSystem::KillTarget(const Object& target, bool complete) {
    // Matches by identity, so passing a scene object does not reach tweens of its transform, whose
    // target is the transform; KillTargetsOf does.
    return registry_->KillWhere([&target](const Object& other) { return &other == &target; },
                                complete);
}

int TweenSystem::KillTargetsOf(const SceneObject& object, bool complete) {
    const Object* self = &object;
    return registry_->KillWhere(
        [self](const Object& other) {
            // Covers tweens whose target was set to the scene object itself, which is not found
            // through the component test below.
            if (&other == self) return true;
            auto* component = dynamic_cast<const Component*>(&other);
            // Only direct components match: tweens of child objects have another owner and go on
            // playing.
            return component != nullptr && component->GetSceneObjectHandle().Get() == self;
        },
        complete);
}

int TweenSystem::KillAll(bool complete) {
    return registry_->KillAll(complete);
}

void TweenSystem::Tick(double deltaTime, double unscaledDeltaTime) {
    // The number comes from the same counter that Adopt uses, which is what makes the two
    // comparable.
    registry_->Advance(deltaTime, unscaledDeltaTime, engine_.GetTime().frameCount());
}

std::size_t TweenSystem::ActiveCount() const {
    return registry_->ActiveCount();
}

}  // namespace zindle
