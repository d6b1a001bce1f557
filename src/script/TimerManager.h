#pragma once
// A repeating tick: every `interval` seconds of game time each listed entry's target gets
// TimerUpdate(), unless the entry is paused or marked for removal.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/AppConst.h"
#include "core/Base.h"
#include "platform/scene/Routine.h"

namespace tovrin {

class ITimerBehaviour {
  public:
    virtual ~ITimerBehaviour() = default;
    virtual void TimerUpdate() = 0;
};

class TimerInfo {
  public:
    /// `target` must implement ITimerBehaviour to be ticked.
    TimerInfo(std::string className, zindle::Handle<zindle::Object> target)
        : target(std::move(target)), className(std::move(className)) {}

    std::int64_t tick = 0;
    bool stop = false;
    /// `delete` to scripts (a reserved word here).
    bool delete_ = false;
    zindle::Handle<zindle::Object> target;
    std::string className;
};

class TimerManager : public Manager {
  public:
    /// Sets the interval and ticks at once, then every `value` seconds until stopped.
    void StartTimer(float value);
    void StopTimer();
    /// Lists the entry unless it is listed already; a target that is not an ITimerBehaviour is
    /// refused with an error line.
    void AddTimerEvent(const std::shared_ptr<TimerInfo>& info);
    /// Marks a listed entry for removal at the end of the next tick.
    void RemoveTimerEvent(const std::shared_ptr<TimerInfo>& info);
    void StopTimerEvent(const std::shared_ptr<TimerInfo>& info);
    void ResumeTimerEvent(const std::shared_ptr<TimerInfo>& info);

    float GetInterval() const { return interval; }
    /// Does not reschedule a running timer.
    void SetInterval(float value) { interval = value; }
    const std::vector<std::shared_ptr<TimerInfo>>& Entries() const { return objects; }

    /// One tick: every live entry's target gets TimerUpdate(), then marked entries go.
    void Run();

    std::string TypeName() const override { return "TimerManager"; }

  protected:
    /// The tick runs from the manager's first frame on.
    void Start() override { StartTimer(static_cast<float>(AppConst::TimerInterval)); }

  private:
    zindle::Routine Repeat(float every);
    bool Listed(const std::shared_ptr<TimerInfo>& info) const;

    float interval = 0;
    std::vector<std::shared_ptr<TimerInfo>> objects;
    zindle::RoutineHandle timer_;
};

}  // namespace tovrin
