#pragma once
// A ship of the tap-to-speed-up race: it sails along its own downward axis, each tap of the
// player's ship adds speed, and it collects the fish ("RankFish") it touches. The ranking lies
// in the scripts.

#include <cstdint>

#include "platform/scene/Behaviour.h"

namespace tovrin {

class RankShip : public zindle::Behaviour {
  public:
    /// Prepares a race: slow start, no fish, the hint shown and the tap animation hidden.
    void initdata();
    /// Takes `num` only while the ship moves: a stopped ship stays stopped until initdata or a
    /// write of Speed.
    void SetSpeed(float num);
    float GetSpeed() const { return Speed; }
    void SetStates(bool IsMove) { IsStart = IsMove; }
    std::int32_t GetFishNum() const { return FishNum; }

    /// Local units per second; 0 stops the ship.
    float Speed = 0.0f;
    /// Not the player's ship: taps are ignored and the background stays.
    bool IsNPC = false;
    bool IsStart = false;
    /// The hint shown before the first tap, and the animation that replaces it.
    zindle::Handle<zindle::SceneObject> Tips;
    zindle::Handle<zindle::SceneObject> TapSkeleton;
    /// Scrolls up while the player's ship sails.
    zindle::Handle<zindle::Transform> BG;
    std::int32_t FishNum = 0;
    float BGSpped = 0.0f;

    std::string TypeName() const override { return "RankShip"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const zindle::CloneMap& map) override;

  protected:
    void Update() override;
    void OnContactBegin(const zindle::ContactInfo& contact) override { Collect(contact); }
    void OnTriggerBegin(const zindle::ContactInfo& contact) override { Collect(contact); }

  private:
    void Collect(const zindle::ContactInfo& contact);
};

}  // namespace tovrin
