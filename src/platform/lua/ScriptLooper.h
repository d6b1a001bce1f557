#pragma once
// The frame looper: delivers the scripts' beats from the engine's frame loop.

#include "platform/lua/ScriptFunction.h"
#include "platform/scene/Behaviour.h"

namespace zindle::lua {

class ScriptHost;

/// A behaviour, attached to the host's scene object, that delivers a beat to the scripts every
/// frame (UpdateBeat, with the frame's scaled and unscaled durations), every late frame
/// (LateUpdateBeat) and every physics step (FixedUpdateBeat, with the step length). Scripts
/// subscribe with `UpdateBeat:Add(func, owner)` and leave with `UpdateBeat:Remove(func, owner)`.
/// A script error in one subscriber is logged and the beat goes on.
class ScriptLooper : public Behaviour {
  public:
    /// Starts the beats of `host`'s scripts. The host must have started (the beats live in its
    /// base script); otherwise std::logic_error.
    void Attach(ScriptHost& host);
    /// Drops the three beat subscriptions: no beat is delivered afterwards.
    void Stop();
    bool IsAttached() const { return update_.IsPresent(); }

  protected:
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

  private:
    ScriptFunction update_;
    ScriptFunction lateUpdate_;
    ScriptFunction fixedUpdate_;
};

}  // namespace zindle::lua
