/*
 * Accumulates unpaused play time and calls the spawn receiver whenever the current interval has
 * passed, and separately clones the explosion template on request from blocks and fish.
 */
#include "gameplay/EnemyControl.h"

#include "gameplay/MainControl.h"
#include "platform/base/Log.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/Clone.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "services/RewardedVideoMgr.h"

namespace tovrin {

void EnemyControl::SetIsFishs(bool isFishs) {
    IsFishs = isFishs;
    // The running timer is kept: leaving fish mode with 0.7 seconds on it triggers a block spawn
    // in the next running step.
    fishInterval = isFishs ? kFishInterval : kBlockInterval;
}

void EnemyControl::SetGenerateLuaCall(zindle::lua::ScriptFunction callback) {
    onLuaCall = std::move(callback);
}

void EnemyControl::PlayBoom(glm::vec3 localPos) {
    if (!BoomEffect) {
        zindle::Log::Warning("EnemyControl: no explosion template (BoomEffect) to play");
        return;
    }
    auto boom = zindle::Clone(*BoomEffect, &GetSceneObject(), true);
    boom->GetTransform().SetLocalPosition(localPos);
    boom->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    boom->SetActive(true);
    if (auto particles = boom->GetComponent<zindle::ParticleSystem>()) particles->Play();
}

void EnemyControl::FixedUpdate() {
    if (RewardedVideoMgr::AdPlaying()) return;
    const MainControl* stage = MainControl::Live();
    if (stage != nullptr && stage->IsSuspendGame) return;
    timer += static_cast<float>(zindle::Engine::Current().GetTime().deltaTime());
    if (timer >= fishInterval) {
        if (onLuaCall) onLuaCall.Call();
        // Time beyond the interval is dropped, not carried over: with steps of 0.3 seconds and an
        // interval of 0.5, calls come every 0.6 seconds. The clock restarts even when no receiver
        // is set.
        timer = 0.0f;
    }
}

void EnemyControl::RemapReferences(const zindle::CloneMap& map) {
    BoomEffect = map.Remap(BoomEffect);
    CordonComp = map.Remap(CordonComp);
}

}  // namespace tovrin
