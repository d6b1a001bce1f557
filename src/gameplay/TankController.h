#pragma once
// A cannon. Automatic cannons fire on their period in a direction the scripts set, turning by 5
// degrees after each shot or spreading at random around it; the player's cannon (isOper) fires at
// the touch point while the player aims. Every shot announces itself as interval event 4.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/lua/ScriptFunction.h"
#include "platform/scene/Behaviour.h"

namespace tovrin {

class TankController : public zindle::Behaviour {
  public:
    /// The player's cannon fires this often while a touch is held, whatever the scripts ask.
    static constexpr float kOperShootRate = 0.1f;
    /// Degrees the cannon turns after every cycle shot with IsLaunchRotation.
    static constexpr float kLaunchRotationStep = -5.0f;
    /// The push given to each projectile, times the barrel direction (a force, for one step).
    static constexpr float kShootForce = 3.0f;

    void SetAttack(std::int64_t attVal) { attackVal = attVal; }
    /// The player's cannon keeps kOperShootRate.
    void SetShootRate(float rate) { shootRate = isOper ? kOperShootRate : rate; }
    void ResetTime() { timer = 0.0f; }
    void SetIsLaunchRotation(bool IsRotation) { IsLaunchRotation = IsRotation; }
    void SetAccState(bool bAcc) { isAcc = bAcc; }
    void SetDelayedLaunch(float time) { delayedLaunchTime = time; }
    /// Kept for the scripts: firing stops only when isLaunch is false.
    void StopShootBullet() {}
    /// The player's cannon turns toward the touch, fires at once and then every
    /// kOperShootRate while the touch is held. An automatic cannon ignores it.
    void SetFreeShooting(glm::vec3 targetPos);
    /// A new projectile under ballParent at the cannon's position, neither pushed nor activated
    /// (its active state is the template's). The template follows isOper and SkillId; an unset
    /// one falls back to buttleModel. Empty, with an error logged, when there is no template.
    zindle::Handle<zindle::SceneObject> GetBulletGO();
    /// Fires one shot unless the stage is suspended (or there is no live stage).
    void GenerateShootBullet();
    /// Stored; the cannon never calls it.
    void SetShootLuaCall(zindle::lua::ScriptFunction callBack) {
        shootLuaCall = std::move(callBack);
    }
    /// Kept for the scripts; no effect.
    void AimNearestBrick() {}
    /// Aims at `z` degrees now; with isRandomLaunch, every cycle shot spreads ±90 degrees around
    /// it.
    void SetRotation(float z, bool isRandomLaunch = false);
    /// Stops a running "StartRotate" routine.
    void StopAimNearestBrick();
    /// The nearest object tagged "Enemy" in x and y (the first found on a tie), or the cannon's
    /// own transform when there is none. Not reachable by scripts.
    zindle::Handle<zindle::Transform> GetNearestBrick();

    bool isLaunch = false;
    bool isOper = false;
    int SkillId = 0;
    bool isPlayerOper = false;
    zindle::Handle<zindle::SceneObject> buttleModel;
    zindle::Handle<zindle::SceneObject> operButtleModel;
    zindle::Handle<zindle::SceneObject> SkillButtleModel1;
    zindle::Handle<zindle::SceneObject> SkillButtleModel2;
    zindle::Handle<zindle::SceneObject> SkillButtleModel3;
    zindle::Handle<zindle::Transform> ballParent;
    glm::vec3 generagePos{0.0f};
    float shootAtack = 1.0f;
    bool IsLaunchRotation = false;
    float shootRate = 1.0f;
    bool isAcc = false;
    float delayedLaunchTime = 0.0f;
    float shootSpeed = 500.0f;
    bool shootDouble = false;
    int fortLv = 0;
    std::int64_t attackVal = 0;
    int tankLevel = 1;
    float timer = 0.0f;
    float defaultRotation = 0.0f;
    bool isRandomLaunching = false;

    std::string TypeName() const override { return "TankController"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const zindle::CloneMap& map) override;

  protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    /// Toward the aim point for the aiming player's cannon, else to defaultRotation (with the
    /// random spread when set).
    void AimStep();
    /// Turns the barrel from its up direction u toward u + (d − u) × t, t clamped to 0 … 1.
    void TurnPartly(glm::vec3 d, float t);
    zindle::Routine StartRotate(glm::vec3 targetDirction);
    zindle::Routine StartRotateSlef();

    std::vector<zindle::Handle<zindle::Transform>> bricks;
    zindle::lua::ScriptFunction shootLuaCall;
};

}  // namespace tovrin
