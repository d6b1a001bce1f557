/*
 * Aims a cannon and fires its projectiles. FixedUpdate is the timed path: it counts up to the
 * firing interval, then calls AimStep and GenerateShootBullet, which gets a cloned projectile from
 * GetBulletGO. SetFreeShooting is the immediate path and restarts that interval. isOper marks a
 * cannon that follows AimControl and may shoot freely; the others fire around defaultRotation.
 * Either path yields a shot only while a MainControl stage is live and not suspended.
 */
#include "gameplay/TankController.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "gameplay/AimControl.h"
#include "gameplay/Bullet.h"
#include "gameplay/MainControl.h"
#include "platform/base/Log.h"
#include "platform/base/RandomGenerator.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Clone.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace tovrin {

namespace {

constexpr const char* kStartRotate = "StartRotate";
constexpr const char* kStartRotateSlef = "StartRotateSlef";
/// The aim point is scaled up so that one partial turn lands almost exactly on it.
constexpr float kAimScale = 10000.0f;
constexpr float kFreeShootScale = 100.0f;
/// The random spread: 15 degrees times a draw from −6 … 6.
constexpr float kSpreadStep = 15.0f;
constexpr float kSpreadDraw = 6.0f;

float FrameSeconds() {
    return static_cast<float>(zindle::Engine::Current().GetTime().deltaTime());
}

}  // namespace

void TankController::Awake() {
    RegisterRoutine(kStartRotate, [this](const std::any& argument) {
        // The pointer form of any_cast gives null on a missing or different type, so such an
        // argument becomes a zero direction instead of an exception.
        const auto* direction = std::any_cast<glm::vec3>(&argument);
        return StartRotate(direction != nullptr ? *direction : glm::vec3(0.0f));
    });
    RegisterRoutine(kStartRotateSlef, [this] { return StartRotateSlef(); });
}

void TankController::OnDestroy() {
    bricks.clear();
    shootLuaCall = {};
}

void TankController::TurnPartly(glm::vec3 d, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 u = GetTransform().Up();
    // Blends from the current up vector toward d, so the length of d matters as well as its
    // direction. With up (0, 1), d = (10000, 0) and t = 0.02 the sum is (200, 0.98), about 0.3
    // degrees short of the target.
    GetTransform().TurnToward(u + (d - u) * t);
}

void TankController::AimStep() {
    if (AimControl::IsAiming && isOper) {
        const glm::vec3 p = GetTransform().GetPosition();
        const glm::vec3 d =
            glm::vec3(AimControl::aimPos.x - p.x, AimControl::aimPos.y - p.y, 0.0f) * kAimScale;
        TurnPartly(d, static_cast<float>(zindle::Engine::Current().GetTime().fixedDeltaTime()));
        return;
    }
    float angle = defaultRotation;
    if (isRandomLaunching) {
        // The offset is added to defaultRotation anew each time and does not build up. A draw of 2
        // turns the shot by 30 degrees.
        angle +=
            kSpreadStep * zindle::Engine::Current().GetRandom().Range(-kSpreadDraw, kSpreadDraw);
    }
    GetTransform().SetLocalEulerZ(angle);
}

void TankController::FixedUpdate() {
    // Leaving here holds the timer instead of clearing it, so time already counted is kept for the
    // next aim.
    if (isOper && !AimControl::IsAiming) return;
    if (!isLaunch) return;
    timer += static_cast<float>(zindle::Engine::Current().GetTime().fixedDeltaTime());
    if (timer < shootRate + delayedLaunchTime) return;
    AimStep();
    GenerateShootBullet();
    // Restarting at delayedLaunchTime makes the delay count once. With shootRate 0.5 and a delay
    // of 2, a timer starting at 0 fires after about 2.5 seconds and then about every 0.5.
    timer = delayedLaunchTime;
    // Advanced after the shot, so the new angle first shows in the next one and the cannon sweeps
    // round step by step.
    if (IsLaunchRotation) defaultRotation += kLaunchRotationStep;
}

zindle::Handle<zindle::SceneObject> TankController::GetBulletGO() {
    generagePos = GetTransform().GetPosition();
    zindle::Handle<zindle::SceneObject> model;
    // isOper outranks SkillId. Otherwise 0 and below give the plain template, 1 and 2 their own,
    // and 3 and above share the third; an unset choice falls back to buttleModel.
    if (isOper) {
        model = operButtleModel;
    } else if (SkillId <= 0) {
        model = buttleModel;
    } else if (SkillId == 1) {
        model = SkillButtleModel1;
    } else if (SkillId == 2) {
        model = SkillButtleModel2;
    } else {
        model = SkillButtleModel3;
    }
    if (!model) model = buttleModel;
    if (!model) {
        zindle::Log::Error("TankController " + GetName() + ": no projectile template is set");
        return {};
    }
    auto bullet = zindle::Clone(*model, ballParent ? &ballParent->GetSceneObject() : nullptr);
    bullet->GetTransform().SetPosition(generagePos);
    bullet->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return bullet;
}

void TankController::GenerateShootBullet() {
    auto stage = MainControl::Instance();
    // The shot is dropped without a log entry. FixedUpdate still restarts its timer, so no shots
    // pile up during a pause.
    if (!stage || stage->IsSuspendGame) return;
    auto bullet = GetBulletGO();
    if (!bullet) return;
    bullet->SetActive(true);
    const glm::vec3 up = GetTransform().Up();
    if (auto body = bullet->GetComponent<zindle::Rigidbody2D>()) {
        body->AddForce(glm::vec2(up.x, up.y) * kShootForce);
    } else {
        zindle::Log::Error("TankController " + GetName() + ": the projectile has no Rigidbody2D");
    }
    // Replaces the neutral rotation from GetBulletGO so the projectile faces along the force it
    // was given.
    bullet->GetTransform().SetRotation(GetTransform().GetRotation());
    if (auto projectile = bullet->GetComponent<Bullet>()) {
        projectile->SetAttack(attackVal);
        projectile->SetTrail(isAcc);
    } else {
        zindle::Log::Error("TankController " + GetName() + ": the projectile has no Bullet");
    }
    if (stage) stage->ExcIntervalCallback(4);
}

void TankController::SetFreeShooting(glm::vec3 targetPos) {
    if (!isOper) return;
    const glm::vec3 p = GetTransform().GetPosition();
    // The turn comes before the shot because the projectile takes its heading from the cannon.
    // This smaller scale keeps more of the old heading: in a 0.02 s frame, a target 5 units to the
    // side weighs 10 against 0.98, about 6 degrees short.
    TurnPartly(glm::vec3(targetPos.x - p.x, targetPos.y - p.y, 0.0f) * kFreeShootScale,
               FrameSeconds());
    GenerateShootBullet();
    shootRate = kOperShootRate;
    // Zero, not delayedLaunchTime, so the next timed shot waits for the delay as well as the new
    // rate.
    timer = 0.0f;
}

void TankController::SetRotation(float z, bool isRandomLaunch) {
    isRandomLaunching = isRandomLaunch;
    defaultRotation = z;
    GetTransform().SetLocalEulerZ(z);
}

void TankController::StopAimNearestBrick() {
    StopRoutine(kStartRotate);
}

zindle::Handle<zindle::Transform> TankController::GetNearestBrick() {
    auto self = zindle::Handle<zindle::Transform>::FromRaw(&GetTransform());
    auto found = zindle::Engine::Current().GetScene().FindObjectsWithTag("Enemy");
    // With no enemy in the scene the cannon's own transform is returned, so callers should not
    // take the result as proof of a target.
    if (found.empty()) return self;
    bricks.clear();
    for (auto& object : found) {
        bricks.push_back(zindle::Handle<zindle::Transform>::FromRaw(&object->GetTransform()));
    }
    const glm::vec3 p = GetTransform().GetPosition();
    zindle::Handle<zindle::Transform> best;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto& brick : bricks) {
        const glm::vec3 q = brick->GetPosition();
        const float distance = glm::length(glm::vec2(q.x - p.x, q.y - p.y));
        // Distance ignores z, and the strict comparison keeps the first of several equally near
        // objects.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = brick;
        }
    }
    return best;
}

zindle::Routine TankController::StartRotate(glm::vec3 targetDirction) {
    for (;;) {
        // The direction is not scaled up here, so the cannon eases toward it over many frames. The
        // loop has no end of its own and idles while isLaunch is off; StopAimNearestBrick stops it
        // by name.
        if (isLaunch) TurnPartly(targetDirction, FrameSeconds());
        co_await zindle::NextFrame{};
    }
}

zindle::Routine TankController::StartRotateSlef() {
    for (;;) {
        // Aims anew each frame, so with isRandomLaunching on, a fresh spread is drawn every frame
        // and not just per shot.
        if (isLaunch) AimStep();
        co_await zindle::NextFrame{};
    }
}

// bricks is left out because GetNearestBrick rebuilds the list before reading it.
void TankController::RemapReferences(const zindle::CloneMap& map) {
    buttleModel = map.Remap(buttleModel);
    operButtleModel = map.Remap(operButtleModel);
    SkillButtleModel1 = map.Remap(SkillButtleModel1);
    SkillButtleModel2 = map.Remap(SkillButtleModel2);
    SkillButtleModel3 = map.Remap(SkillButtleModel3);
    ballParent = map.Remap(ballParent);
}

}  // namespace tovrin
