#pragma once
// A numbered block: it sinks down the stage, shows its hit points in unit form, loses them to
// projectiles and flashes on every surviving hit, bursts into coins and an explosion (or into
// stars) when they are used up, and tells the scripts when it sinks to its overflow line.

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/lua/ScriptFunction.h"
#include "platform/scene/Behaviour.h"

namespace zindle::ui {
class Text;
}

namespace tovrin {

class Enemy : public zindle::Behaviour {
  public:
    /// The star block's type.
    static constexpr std::int32_t kStarType = 5;
    /// Local units the block sinks in each physics step.
    static constexpr float kDescentStep = 1.0f;

    /// Sets the hit points and shows them; the first value given is also the initial one.
    void SetBlood(std::int64_t blood);
    std::int64_t GetBlood() const { return bloodVal; }
    /// Destruction report: (remaining and initial hit points as decimal texts, type, true).
    void SetBeAttackedLuaCall(zindle::lua::ScriptFunction luaFunc);
    /// Overflow report, without arguments, in every step the block is at its overflow line.
    void SetOverflowLuaCall(zindle::lua::ScriptFunction luaFunc);
    void SetEnemyType(std::int32_t type) { enemyType = type; }
    /// Five to nine coins scatter, fly to the money counter and fade. The flag has no effect.
    void BombGoldCoin(bool IsBank);
    /// Two to four stars line up, fly to the star counter and fade.
    void BombStar();
    /// The stage's explosion at the block's local position.
    void BombParticle();
    /// Whether the block is within 300 local units above its overflow line.
    bool IsWarn() const;

    zindle::lua::ScriptFunction beAttackedLuaCall;
    zindle::lua::ScriptFunction overflowLuaCall;
    std::int64_t bloodVal = 0;
    std::int64_t initBlood = -1;
    zindle::Handle<zindle::ui::Text> TxtBlood;
    zindle::Handle<zindle::ui::Text> TxtUint;
    glm::vec3 pos{0.0f};
    float overflowY = -420.0f;
    zindle::Handle<zindle::SceneObject> goShadow;
    zindle::Handle<zindle::Transform> transShadowCon;
    std::int32_t enemyType = 0;

    std::string TypeName() const override { return "Enemy"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const zindle::CloneMap& map) override;

  protected:
    void Start() override;
    void FixedUpdate() override;
    void OnContactBegin(const zindle::ContactInfo& contact) override { Touch(contact); }
    void OnTriggerBegin(const zindle::ContactInfo& contact) override { Touch(contact); }
    void OnDestroy() override;

  private:
    void FindLabels();
    void Touch(const zindle::ContactInfo& contact);
    void Flash();
};

}  // namespace tovrin
