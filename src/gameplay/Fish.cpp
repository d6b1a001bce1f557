/*
 * Moves a fish along its route, animates it and ends it in one of three ways: shot, out of time or
 * touched by a wave. SetRoute places the fish and switches on the movement that FixedUpdate then
 * carries out, together with the lifetime and swim clocks. Touch handles both contacts and
 * triggers. Every ending goes through Remove, whose flag makes later steps and contacts return at
 * once, and the scripts are told before the fish is destroyed.
 */
#include "gameplay/Fish.h"

#include <glm/geometric.hpp>

#include <array>
#include <optional>
#include <string>

#include "gameplay/Bullet.h"
#include "gameplay/EnemyControl.h"
#include "gameplay/GameTools.h"
#include "gameplay/MainControl.h"
#include "platform/base/Log.h"
#include "platform/base/RandomGenerator.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/Clone.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CurvedImage.h"
#include "services/RewardedVideoMgr.h"

namespace tovrin {

namespace {

/// Point 3 of the lower and the upper edge for swim frames 1 to 4: pinched, rest, flared, rest.
struct TailBend {
    glm::vec2 lower;
    glm::vec2 upper;
};
// The gap between the two edge points runs 0.8, 1.0, 1.2, 1.0, and the rest pose stands between
// both extremes so that the tail swings back without a jump.
constexpr std::array<TailBend, 4> kTail{{{{0.9f, 0.1f}, {0.9f, 0.9f}},
                                         {{1.0f, 0.0f}, {1.0f, 1.0f}},
                                         {{0.9f, -0.1f}, {0.9f, 1.1f}},
                                         {{1.0f, 0.0f}, {1.0f, 1.0f}}}};

// A running video ad pauses the fish even if the stage is not suspended. Without a live stage,
// only the ad counts.
bool Paused() {
    if (RewardedVideoMgr::AdPlaying()) return true;
    const MainControl* stage = MainControl::Live();
    return stage != nullptr && stage->IsSuspendGame;
}

}  // namespace

void Fish::SetRoute(glm::vec3 begin, glm::vec3 end) {
    beginPos = begin;
    endPos = end;
    // Both points must be stored first, because RotateToEnd takes the angle from the members and
    // not from arguments.
    RotateToEnd(beginPos.x < endPos.x);
    GetTransform().SetLocalPosition(beginPos);
    Automatic = true;
}

// The -1 marker means that no initial value is known yet; later calls change only the remaining
// hit points.
void Fish::SetBlood(std::int64_t blood) {
    bloodVal = blood;
    if (initBlood == -1) initBlood = blood;
}

void Fish::SetSollisionSize(float width, float height) {
    auto box = GetComponent<zindle::BoxCollider2D>();
    if (!box) {
        zindle::Log::Warning("Fish \"" + GetName() + "\": no box collider to size");
        return;
    }
    box->setOffset({0.0f, 0.0f});
    box->setSize({width, height});
}

void Fish::SetBeAttackedLuaCall(zindle::lua::ScriptFunction luaFunc) {
    beAttackedLuaCall = std::move(luaFunc);
}

void Fish::SetOverflowLuaCall(zindle::lua::ScriptFunction luaFunc) {
    overflowLuaCall = std::move(luaFunc);
}

// The angle is 0 for a route straight to the left, which leaves the fish unturned. Straight to the
// right it is 180, giving (0, 180, 0): a pure mirror image, so the fish does not swim upside down.
void Fish::RotateToEnd(bool isLeft) {
    const float a = GameTools::angle_360(beginPos, endPos);
    GetTransform().SetEulerAngles(isLeft ? glm::vec3(0.0f, 180.0f, 180.0f - a)
                                         : glm::vec3(0.0f, 0.0f, a));
}

void Fish::FixedUpdate() {
    if (removed_ || Paused()) return;
    const float dt = static_cast<float>(zindle::Engine::Current().GetTime().deltaTime());
    auto& transform = GetTransform();
    if (Automatic) {
        glm::vec3 position = transform.GetPosition();
        if (IsFishs) {
            position.x -= dt;
        } else {
            const glm::vec3 toEnd = endPos - position;
            const float distance = glm::length(toEnd);
            const float step = speed * dt;
            // The last step lands exactly on the end point instead of passing it. The test for
            // zero distance prevents a division by zero when a negative speed makes the step
            // negative.
            position =
                distance <= step || distance == 0.0f ? endPos : position + toEnd / distance * step;
        }
        transform.SetPosition(position);
    }

    timer += dt;
    // The clock also runs for a fish that has no route or has already arrived, so each fish leaves
    // after 12 seconds of unpaused play unless something ends it sooner.
    if (timer > kLifetime) {
        Automatic = false;
        if (overflowLuaCall) {
            if (IsBigFish) {
                overflowLuaCall.Call(false, std::to_string(bloodVal));
            } else {
                overflowLuaCall.Call(false);
            }
        }
        Remove();
        return;
    }

    // Keeps falling below zero once the reaction is over; only its sign is used. While it is
    // positive, tail frames change every 0.1 seconds instead of every 0.2.
    beAttackTimer -= dt;
    AnimationInterval = beAttackTimer > 0.0f ? kHitInterval : kSwimInterval;
    amiTimer += dt;
    if (amiTimer >= AnimationInterval) {
        UpdateSwimmingState();
        amiTimer = 0.0f;
    }
}

void Fish::UpdateSwimmingState() {
    if (goShadow) {
        if (beAttackTimer > 0.0f) {
            // Even frames show the overlay and odd ones hide it. Once the reaction is over, the
            // next swim frame hides it for good, whichever frame was showing.
            goShadow->SetActive(amiIdx % 2 == 0);
        } else if (goShadow->activeSelf()) {
            goShadow->SetActive(false);
        }
    }
    if (amiIdx < 1 || amiIdx > 4) amiIdx = 1;  // a value set from outside starts the cycle
    if (auto image = GetComponent<zindle::ui::CurvedImage>()) {
        const TailBend& bend = kTail[static_cast<std::size_t>(amiIdx - 1)];
        image->SetLowerPoint(3, bend.lower);
        image->SetUpperPoint(3, bend.upper);
    }
    // Runs 1, 2, 3, 4 and back to 1.
    amiIdx = amiIdx == 4 ? 1 : amiIdx + 1;
}

void Fish::ReactToHit() {
    beAttackTimer = kHitReaction;
    // Draws a frame at once so that the hit shows without waiting for the swim clock. The clock is
    // not reset, so the next regular frame comes when it was due.
    UpdateSwimmingState();
}

void Fish::Touch(const zindle::ContactInfo& contact) {
    if (removed_ || !contact.other) return;
    if (contact.other->CompareTag("Bullet")) {
        if (IsSpecialFish) {
            // Contacts 1 to 10 return here without damage or reaction. The 11th reports the kill
            // and removes the fish, with no coins and no explosion.
            if (++beAttCount <= kSpecialHits) return;
            if (beAttackedLuaCall) beAttackedLuaCall.Call(true, std::to_string(initBlood));
            Remove();
            return;
        }
        auto bullet = contact.other->GetComponent<Bullet>();
        bloodVal -= bullet ? bullet->GetAttack() : 0;
        // With no one to tell of a kill, the fish lives on as after a surviving hit.
        if (bloodVal >= 1 || !beAttackedLuaCall) {
            // If SetBlood never supplied an initial value, what is left after this hit becomes it.
            if (initBlood == -1) initBlood = bloodVal;
            ReactToHit();
        } else {
            // Both bursts read the fish's position, so they come before the report and the
            // removal.
            BombGoldCoin();
            BombParticle();
            beAttackedLuaCall.Call(true, std::to_string(initBlood));
            Remove();
        }
    } else if (contact.other->CompareTag("SeaWave")) {
        // A wave reports false alone, even for a big fish; the remaining hit points are sent only
        // when the lifetime runs out.
        if (overflowLuaCall) overflowLuaCall.Call(false);
        Remove();
    }
}

void Fish::BombGoldCoin() {
    auto stage = MainControl::Instance();
    if (!stage || !stage->GoldCoinModle || !stage->EffectContainer) {
        zindle::Log::Warning("Fish: no live stage with a coin template and an effect container");
        return;
    }
    auto& random = zindle::Engine::Current().GetRandom();
    auto& tweens = zindle::TweenSystem::Of(GetSceneObject().GetScene()->GetEngine());
    const glm::vec3 from = GetTransform().GetLocalPosition();
    const std::optional<glm::vec3> counter = stage->FindCoinPos();
    if (!counter) zindle::Log::Warning("Fish: the stage has no money counter; the coins stay put");
    const int count = random.RangeInclusive(3, 4);
    for (int i = 1; i <= count; ++i) {
        auto coin =
            zindle::Clone(*stage->GoldCoinModle, &stage->EffectContainer->GetSceneObject(), true);
        coin->SetActive(true);
        auto& transform = coin->GetTransform();
        transform.SetLocalScale({2.0f, 2.0f, 2.0f});
        transform.SetLocalPosition(from);
        const float dx = static_cast<float>(random.RangeInclusive(-100, 99));
        const float dy = static_cast<float>(random.RangeInclusive(-100, 99));
        tweens.MoveLocal(transform, {from.x + dx, from.y + dy, 1.0f}, 0.5f)
            .SetEase(zindle::Ease::OutSine);
        // Coin 1 leaves after 0.2 seconds and coin 4 after 0.5, when the half-second scatter ends.
        const float flightDelay = 0.1f * static_cast<float>(i) + 0.1f;
        if (!counter) {
            // Removes the coin at the moment its flight would have ended, since no flight is there
            // to do it.
            zindle::Engine::Current().GetScene().Destroy(*coin, flightDelay + 1.0f);
            continue;
        }
        tweens.MoveWorld(transform, *counter, 1.0f)
            .SetEase(zindle::Ease::InQuad)
            .SetDelay(flightDelay)
            .OnComplete([coin] {
                if (coin) zindle::Engine::Current().GetScene().Destroy(*coin);
            });
    }
}

void Fish::BombParticle() {
    auto stage = MainControl::Instance();
    auto control = stage && stage->EnemyContainer
                       ? stage->EnemyContainer->GetSceneObject().GetComponent<EnemyControl>()
                       : zindle::Handle<EnemyControl>();
    if (!control) {
        zindle::Log::Warning("Fish: no live stage with an EnemyControl to play the explosion");
        return;
    }
    control->PlayBoom(GetTransform().GetLocalPosition());
}

void Fish::Remove() {
    if (removed_) return;
    // Set before Destroy, so that nothing arriving while the fish still exists can end it a second
    // time.
    removed_ = true;
    zindle::Engine::Current().GetScene().Destroy(GetSceneObject());
}

void Fish::OnDestroy() {
    beAttackedLuaCall.Release();
    beAttackedLuaCall = {};
    overflowLuaCall.Release();
    overflowLuaCall = {};
}

void Fish::RemapReferences(const zindle::CloneMap& map) {
    // Lets a cloned fish blink its own overlay and not that of the fish it was copied from.
    goShadow = map.Remap(goShadow);
}

}  // namespace tovrin
