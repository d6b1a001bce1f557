#pragma once
// A tween that hands its eased progress to a function, for motions that are not a straight
// blend of two values: turns and paths.

#include "platform/tween/Tween.h"

#include <functional>

namespace zindle {

/// Progress runs from 0 at the start to 1 at the end (past 1 on the later cycles of an
/// Incremental loop, backward on the odd cycles of a Yoyo). `begin` runs once, when the delay is
/// over, to take whatever the motion starts from; `write` writes the motion at a progress. Both
/// reach into `guard`, the tween's target: once it is destroyed the tween is dropped without
/// calling either again.
class ProgressTween final : public Tween {
  public:
    using Begin = std::function<void()>;
    using Writer = std::function<void(double progress)>;

    ProgressTween(Begin begin, Writer write, double duration, const Handle<Object>& guard);

    bool TargetsAlive() const override;

  protected:
    void Startup() override;
    void Apply(int cycle, double local) override;

  private:
    /// Runs `step` while the guard is held alive; false (and the tween lost) once it is gone.
    template <class Step>
    bool WhileAlive(const Step& step);

    Begin begin_;
    Writer write_;
    Handle<Object> guard_;
};

}  // namespace zindle
