#pragma once
// Sits on the stage's enemy container: the spawn clock that asks the scripts for the next
// blocks or fish, the explosion player for blocks and fish, and the cordon object.

#include <glm/vec3.hpp>

#include "platform/lua/ScriptFunction.h"
#include "platform/scene/Behaviour.h"

namespace tovrin {

class EnemyControl : public zindle::Behaviour {
  public:
    /// Seconds between spawn calls for blocks and in fish mode.
    static constexpr float kBlockInterval = 0.5f;
    static constexpr float kFishInterval = 1.0f;

    /// Fish mode spawns every second, block mode every half second; the clock is not reset.
    void SetIsFishs(bool isFishs);
    /// The spawn receiver, called without arguments; the earlier one is dropped.
    void SetGenerateLuaCall(zindle::lua::ScriptFunction callback);
    /// Kept for the scripts, which reach the cordon through CordonComp.
    void SetShowCordonComp(bool /*isShow*/) {}
    /// Clones BoomEffect under this node at `localPos`, and starts its particle system.
    void PlayBoom(glm::vec3 localPos);

    float timer = 0.0f;
    float fishInterval = kBlockInterval;
    bool IsFishs = false;
    zindle::Handle<zindle::SceneObject> BoomEffect;
    zindle::Handle<zindle::SceneObject> CordonComp;

    std::string TypeName() const override { return "EnemyControl"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const zindle::CloneMap& map) override;

  protected:
    void FixedUpdate() override;

  private:
    zindle::lua::ScriptFunction onLuaCall;
};

}  // namespace tovrin
