/*
 * Turns calls such as MoveLocal or FadeTo into tween objects and runs them once per engine frame.
 * The value factories wrap a getter and setter, or a begin and write pair, around their target and
 * pass the tween to Adopt, which stores it in the registry and returns a handle. Reading the start
 * value is left to those functions, so it is not captured in the call itself. The frame hook set
 * up by the constructor calls Tick, which passes scaled and unscaled time to the registry. Handles
 * refer to the registry weakly, so they do not keep it alive.
 */
#include "platform/tween/TweenSystem.h"

#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/ProgressTween.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenRegistry.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace zindle {

TweenSystem::TweenSystem(Engine& engine)
    : engine_(engine), registry_(std::make_shared<TweenRegistry>()) {
    const Time& time = engine.GetTime();
    // The hook captures `this`, so its id is kept for the destructor to remove it while the engine
    // runs on.
    hook_ =
        engine.AddFrameSystem([this, &time] { Tick(time.deltaTime(), time.unscaledDeltaTime()); });
}

TweenSystem::~TweenSystem() {
    // An engine-owned system goes while its engine shuts down, when hooks no longer run.
    if (Engine::HasCurrent() && &Engine::Current() == &engine_) engine_.RemoveHook(hook_);
}

TweenSystem& TweenSystem::Install(Engine& engine) {
    // A second call returns the system already there, so its running tweens are kept.
    if (!engine.HasService<TweenSystem>()) engine.SetService(std::make_unique<TweenSystem>(engine));
    return engine.Service<TweenSystem>();
}

TweenSystem& TweenSystem::Of(const Engine& engine) {
    if (!engine.HasService<TweenSystem>())
        throw std::logic_error("the engine has no tween system; install it first");
    return engine.Service<TweenSystem>();
}

TweenHandle TweenSystem::Adopt(std::unique_ptr<Tween> tween) {
    // The reference is taken before the move and stays good, because moving the pointer does not
    // move the tween. Its slot is read after Add, which assigns it.
    Tween& added = *tween;
    const std::uint32_t generation =
        registry_->Add(std::move(tween), engine_.GetTime().frameCount());
    return TweenHandle(registry_, added.slot, generation);
}

template <class T>
TweenHandle TweenSystem::ValueTo(std::function<T()> getter, std::function<void(const T&)> setter,
                                 const T& to, float duration) {
    return Adopt(std::make_unique<ValueTween<T>>(std::move(getter), std::move(setter), to, duration,
                                                 Handle<Object>()));
}

// The template's body is in this source file, so other files can link to just the types
// instantiated here; a new value type needs its own line, and ValueTween has to support it.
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
                                                         // The whole position is read again at each write and
                                                         // x alone replaced, so changes made to y and z by
                                                         // other tweens or code meanwhile are kept.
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

TweenHandle TweenSystem::MoveAxis(Transform& transform, int axis, float to, float duration,
                                  bool local) {
    if (axis < 0 || axis > 2) throw std::invalid_argument("a position axis is 0, 1 or 2");
    Transform* t = &transform;
    auto read = [t, local] { return local ? t->GetLocalPosition() : t->GetPosition(); };
    return Adopt(std::make_unique<ValueTween<float>>([read, axis] { return read()[axis]; },
                                                     [t, read, axis, local](const float& value) {
                                                         glm::vec3 position = read();
                                                         position[axis] = value;
                                                         local ? t->SetLocalPosition(position)
                                                               : t->SetPosition(position);
                                                     },
                                                     to, duration, Guard(transform)));
}

namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The change from one angle to another the shortest way round, in (-180, 180].
float ShortestTurn(float from, float to) {
    // fmod keeps the sign of the difference and stays within 360 either way, so one correction is
    // enough. From 350 to 10 the difference is -340, which becomes 20; from 0 to -180 it becomes
    // 180, the end of the range that is included.
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180.0f) turn -= 360.0f;
    if (turn <= -180.0f) turn += 360.0f;
    return turn;
}

// Euler angles in degrees as a rotation, applied z, then x, then y, as transforms take them.
glm::quat TurnOf(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // In a quaternion product the right-hand factor acts first, hence z stands last.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

}  // namespace

// Fast and FastBeyond360 blend Euler angles; the other modes compose a growing turn with the start
// rotation. Either way `begin` records the start and `write` computes from that record, not from
// the previous frame, so rounding errors do not add up.
TweenHandle TweenSystem::Rotate(Transform& transform, glm::vec3 degrees, float duration,
                                RotateMode mode, bool local) {
    if (!Finite(degrees)) throw std::invalid_argument("rotation angles must be finite");
    struct Start {
        glm::vec3 angles{};
        glm::vec3 change{};
        glm::quat rotation{1, 0, 0, 0};
    };
    Transform* t = &transform;
    // Both lambdas are copied into the tween, so the start lives in shared memory where `write`
    // sees what `begin` stored.
    auto start = std::make_shared<Start>();
    const bool blendAngles = mode == RotateMode::Fast || mode == RotateMode::FastBeyond360;
    auto begin = [t, start, degrees, mode, local, blendAngles] {
        if (!blendAngles) {
            start->rotation = local ? t->GetLocalRotation() : t->GetRotation();
            return;
        }
        start->angles = local ? t->GetLocalEulerAngles() : t->GetEulerAngles();
        for (int i = 0; i < 3; ++i) {
            // From 90 to 450 degrees, Fast turns by 0, as both are the same heading, while
            // FastBeyond360 makes the full turn of 360.
            start->change[i] = mode == RotateMode::Fast ? ShortestTurn(start->angles[i], degrees[i])
                                                        : degrees[i] - start->angles[i];
        }
    };
    auto write = [t, start, degrees, mode, local, blendAngles](double progress) {
        const auto p = static_cast<float>(progress);
        if (blendAngles) {
            const glm::vec3 angles = start->angles + start->change * p;
            local ? t->SetLocalEulerAngles(angles) : t->SetEulerAngles(angles);
            return;
        }
        // Scaling the angles, not blending between two rotations, preserves turns beyond half a
        // circle. For 720 degrees about z, progress 0.5 gives 360, a whole turn done, whereas the
        // end rotation by itself equals the start.
        const glm::quat turn = TurnOf(degrees * p);
        // With `turn` on the left the object rotates about the fixed axes of the space in use, on
        // the right about its own axes.
        const glm::quat rotation =
            mode == RotateMode::WorldAxisAdd ? turn * start->rotation : start->rotation * turn;
        local ? t->SetLocalRotation(rotation) : t->SetRotation(rotation);
    };
    return Adopt(std::make_unique<ProgressTween>(begin, write, duration, Guard(transform)));
}

TweenHandle TweenSystem::Path(Transform& transform, std::vector<glm::vec3> waypoints,
                              float duration, PathType type, bool local, bool orientToPath) {
    // Checked now, so that bad waypoints fail the call rather than the frame the tween starts.
    if (!waypoints.empty()) {
        // The real start is unknown until `begin` runs, so the first waypoint is used twice. The
        // count then matches that of the later path, which makes the limit of 999 waypoints the
        // same in both.
        std::vector<glm::vec3> probe{waypoints.front()};
        probe.insert(probe.end(), waypoints.begin(), waypoints.end());
        TweenPath checked(std::move(probe), type);
    } else {
        throw std::invalid_argument("a path needs at least one waypoint");
    }
    Transform* t = &transform;
    // TweenPath has no default constructor and its start comes later, so the optional stays empty
    // until `begin` fills it.
    auto path = std::make_shared<std::optional<TweenPath>>();
    auto begin = [t, path, waypoints = std::move(waypoints), type, local] {
        std::vector<glm::vec3> points{local ? t->GetLocalPosition() : t->GetPosition()};
        // The waypoints are copied, not moved, so the captured list stays whole and `begin` could
        // run again; emplace then replaces the earlier path.
        points.insert(points.end(), waypoints.begin(), waypoints.end());
        path->emplace(std::move(points), type);
    };
    auto write = [t, path, local, orientToPath](double progress) {
        const TweenPath& along = **path;
        // PointAt clamps, so unlike a rotation a path does not go beyond its end when the curve
        // rises above 1.
        const glm::vec3 point = along.PointAt(progress);
        local ? t->SetLocalPosition(point) : t->SetPosition(point);
        if (!orientToPath) return;
        const glm::vec3 way = along.DirectionAt(progress);
        // A direction with almost no xy part gives no heading: atan2(0, 0) would answer 0 and snap
        // the object to -90 degrees, so it keeps the angle it has.
        if (std::hypot(way.x, way.y) < 1e-6f) return;
        // Up is the local y axis: it points along the way when turned 90° less than x would.
        const float degrees = glm::degrees(std::atan2(way.y, way.x)) - 90.0f;
        local ? t->SetLocalEulerZ(degrees) : t->SetEulerZ(degrees);
    };
    return Adopt(std::make_unique<ProgressTween>(begin, write, duration, Guard(transform)));
}

namespace {

IColorTarget& RequireColorTarget(Object& graphic) {
    auto* target = dynamic_cast<IColorTarget*>(&graphic);
    if (target == nullptr)
        throw std::invalid_argument("a colour tween needs a graphic with a colour");
    return *target;
}

}  // namespace

TweenHandle TweenSystem::ColorTo(Object& graphic, glm::vec4 to, float duration) {
    // `g` points into the same object as `graphic`, so the guard on `graphic` covers it as well.
    IColorTarget* g = &RequireColorTarget(graphic);
    return Adopt(std::make_unique<ValueTween<glm::vec4>>(
        [g] { return g->GetTweenColor(); }, [g](const glm::vec4& c) { g->SetTweenColor(c); }, to,
        duration, Guard(graphic)));
}

TweenHandle TweenSystem::FadeTo(Object& graphic, float alpha, float duration) {
    IColorTarget* g = &RequireColorTarget(graphic);
    return Adopt(std::make_unique<ValueTween<float>>([g] { return g->GetTweenColor().a; },
                                                     [g](const float& a) {
                                                         // Reading the colour afresh keeps red, green and
                                                         // blue as others last set them.
                                                         glm::vec4 color = g->GetTweenColor();
                                                         color.a = a;
                                                         g->SetTweenColor(color);
                                                     },
                                                     alpha, duration, Guard(graphic)));
}

SequenceHandle TweenSystem::NewSequence() {
    return SequenceHandle(Adopt(std::make_unique<Sequence>()));
}

int TweenSystem::KillTarget(const Object& target, bool complete) {
    // Compares addresses, so a scene object does not match tweens on its components; KillTargetsOf
    // covers those.
    return registry_->KillWhere([&target](const Object& other) { return &other == &target; },
                                complete);
}

int TweenSystem::KillTargetsOf(const SceneObject& object, bool complete) {
    const Object* self = &object;
    return registry_->KillWhere(
        [self](const Object& other) {
            if (&other == self) return true;
            auto* component = dynamic_cast<const Component*>(&other);
            // Components on child objects belong to another scene object and so do not match.
            return component != nullptr && component->GetSceneObjectHandle().Get() == self;
        },
        complete);
}

int TweenSystem::KillAll(bool complete) {
    return registry_->KillAll(complete);
}

void TweenSystem::Tick(double deltaTime, double unscaledDeltaTime) {
    // This is the same frame counter that Adopt stamps on new tweens; Advance compares the two to
    // hold back tweens made in the current frame.
    registry_->Advance(deltaTime, unscaledDeltaTime, engine_.GetTime().frameCount());
}

std::size_t TweenSystem::ActiveCount() const {
    return registry_->ActiveCount();
}

std::vector<std::string> TweenSystem::Describe() const {
    return registry_->Describe();
}

}  // namespace zindle
