/*
 * Sails a race ship each frame, speeds the player's one up on taps and counts the fish it touches.
 * initdata leaves IsStart false, so SetStates must switch it on before Update does anything. A
 * Speed of zero is the stop signal: Update then clears IsStart, and SetSpeed refuses new values.
 */
#include "gameplay/RankShip.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Input.h"

namespace tovrin {

namespace {

constexpr float kTapSpeedUp = 0.04f;

/// Moves `transform` by `offset` along its own axes.
void TranslateSelf(zindle::Transform& transform, glm::vec3 offset) {
    transform.SetPosition(transform.GetPosition() + transform.TransformDirection(offset));
}

}  // namespace

void RankShip::initdata() {
    Speed = 0.5f;
    FishNum = 0;
    BGSpped = 0.5f;
    IsStart = false;
    if (Tips) Tips->SetActive(true);
    if (TapSkeleton) TapSkeleton->SetActive(false);
}

void RankShip::SetSpeed(float num) {
    if (Speed != 0.0f) Speed = num;
}

void RankShip::Update() {
    if (!IsStart) return;
    if (Speed == 0.0f) {
        IsStart = false;
        BGSpped = 0.0f;
    }
    // A stopped ship ignores taps, so they cannot revive it. From 0.5, five taps give 0.7.
    if (!IsNPC && Speed != 0.0f && zindle::Input::Current().GetMouseButtonDown(0)) {
        Speed += kTapSpeedUp;
        if (Tips && Tips->activeSelf()) {
            Tips->SetActive(false);
            if (TapSkeleton) TapSkeleton->SetActive(true);
        }
    }
    if (!IsStart) return;
    const float dt = static_cast<float>(zindle::Engine::Current().GetTime().deltaTime());
    // Scaled by frame time: at Speed 0.5, a 0.02 s frame moves the ship 0.01.
    TranslateSelf(GetTransform(), glm::vec3(0.0f, -1.0f, 0.0f) * dt * Speed);
    if (!IsNPC && BG) TranslateSelf(*BG, glm::vec3(0.0f, 1.0f, 0.0f) * dt * BGSpped);
}

void RankShip::Collect(const zindle::ContactInfo& contact) {
    if (!contact.other || !contact.other->CompareTag("RankFish")) return;
    contact.other->SetActive(false);
    zindle::Engine::Current().GetScene().Destroy(*contact.other);
    ++FishNum;
}

void RankShip::RemapReferences(const zindle::CloneMap& map) {
    Tips = map.Remap(Tips);
    TapSkeleton = map.Remap(TapSkeleton);
    BG = map.Remap(BG);
}

}  // namespace tovrin
