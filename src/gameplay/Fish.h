#pragma once
// A fish of the sea stage: it swims its route (or drifts), flaps its tail by bending its curved
// image, takes damage from projectiles, and reports how it ends: killed, timed out or swept
// away by a wave ("SeaWave").

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/lua/ScriptFunction.h"
#include "platform/scene/Behaviour.h"

namespace tovrin {

class Fish : public zindle::Behaviour {
  public:
    /// Seconds of unpaused play before the fish escapes.
    static constexpr float kLifetime = 12.0f;
    /// Swim frame periods, and how long a surviving hit makes the tail flap faster.
    static constexpr float kSwimInterval = 0.2f;
    static constexpr float kHitInterval = 0.1f;
    static constexpr float kHitReaction = 0.2f;
    /// Projectile contacts a fish in hit-count mode survives.
    static constexpr int kSpecialHits = 10;

    /// Faces the route, puts the fish at `beginPos` (local) and starts it toward `endPos`
    /// (world).
    void SetRoute(glm::vec3 beginPos, glm::vec3 endPos);
    void SetSpeed(float fSpeed) { speed = fSpeed; }
    /// The first value given (or known after a hit) also becomes the initial hit points.
    void SetBlood(std::int64_t blood);
    /// Centres the box collider on the fish with the given size.
    void SetSollisionSize(float width, float height);
    /// Kill report: (true, initial hit points as text).
    void SetBeAttackedLuaCall(zindle::lua::ScriptFunction luaFunc);
    /// Escape report: (false), or (false, remaining hit points as text) for a big fish.
    void SetOverflowLuaCall(zindle::lua::ScriptFunction luaFunc);
    /// Three or four coins scatter and fly to the money counter.
    void BombGoldCoin();
    /// The stage's explosion at the fish's local position.
    void BombParticle();
    /// One frame of the swim: the overlay blinks while hit, the tail takes the next bend.
    void UpdateSwimmingState();
    /// Mirrors the fish about the vertical axis for a route that runs to the right.
    void RotateToEnd(bool isLeft);

    zindle::lua::ScriptFunction beAttackedLuaCall;
    zindle::lua::ScriptFunction overflowLuaCall;
    glm::vec3 endPos{0.0f};
    glm::vec3 beginPos{0.0f};
    float amiTimer = 0.0f;
    float timer = 0.0f;
    std::int64_t bloodVal = 0;
    std::int64_t initBlood = -1;
    float AnimationInterval = kSwimInterval;
    float beAttackTimer = 0.0f;
    /// World units per second along the route.
    float speed = 1.0f;
    bool IsVibrate = false;
    /// The overlay that blinks while the fish reacts to a hit.
    zindle::Handle<zindle::SceneObject> goShadow;
    /// Drift mode: the fish drifts left at one world unit per second, route and speed ignored.
    bool IsFishs = false;
    /// Hit-count mode: the 11th projectile kills, whatever the hit points.
    bool IsSpecialFish = false;
    bool IsBigFish = false;
    std::int32_t beAttCount = 0;
    bool Automatic = false;
    std::int32_t amiIdx = 2;

    std::string TypeName() const override { return "Fish"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const zindle::CloneMap& map) override;

  protected:
    void FixedUpdate() override;
    void OnContactBegin(const zindle::ContactInfo& contact) override { Touch(contact); }
    void OnTriggerBegin(const zindle::ContactInfo& contact) override { Touch(contact); }
    void OnDestroy() override;

  private:
    void Touch(const zindle::ContactInfo& contact);
    void ReactToHit();
    /// Destroys the fish once: contacts after the first end are ignored.
    void Remove();

    bool removed_ = false;
};

}  // namespace tovrin
