#pragma once
// Forwards its object's life-cycle moments, by name, to one script function.

#include "platform/lua/ScriptFunction.h"
#include "platform/scene/Behaviour.h"

namespace tovrin {

/// Calls its function with "Awake", "Start", "Update", "FixedUpdate" and "OnDestroy" at those
/// moments. A moment before SetLuaCallback reaches nobody: a component added by a script and
/// then given its function never sees "Awake". After "OnDestroy" the function is dropped,
/// not released.
class LuaMonoComponent : public zindle::Behaviour {
  public:
    /// Replaces the function without releasing the earlier one.
    void SetLuaCallback(zindle::lua::ScriptFunction luaCall) { callback = std::move(luaCall); }

    std::string TypeName() const override { return "LuaMonoComponent"; }
    /// A copy holds no function: the scripts give it its own, and its destruction leaves the
    /// original's alone.
    std::shared_ptr<zindle::Component> MakeCopy() const override;

    zindle::lua::ScriptFunction callback;

  protected:
    void Awake() override { Tell("Awake"); }
    void Start() override { Tell("Start"); }
    void Update() override { Tell("Update"); }
    void FixedUpdate() override { Tell("FixedUpdate"); }
    void OnDestroy() override;

  private:
    void Tell(const char* moment) const {
        if (callback) callback.Call(std::string(moment));
    }
};

}  // namespace tovrin
