/*
 * Hands eased progress to a caller's function while the guarded object lives. The base class calls
 * Startup once to run begin_, then Apply on that step and later ones; both pass through
 * WhileAlive, which marks the tween lost once the guard is gone.
 */
#include "platform/tween/ProgressTween.h"

#include <stdexcept>

namespace zindle {

ProgressTween::ProgressTween(Begin begin, Writer write, double duration,
                             const Handle<Object>& guard)
    : Tween(duration), begin_(std::move(begin)), write_(std::move(write)), guard_(guard) {
    if (!begin_ || !write_ || !guard_)
        throw std::invalid_argument("a progress tween needs its functions and a live target");
    SetTarget(guard);
}

bool ProgressTween::TargetsAlive() const {
    return Tween::TargetsAlive() && static_cast<bool>(guard_);
}

template <class Step>
bool ProgressTween::WhileAlive(const Step& step) {
    // Holding the object while the step runs keeps it in memory even if the step destroys it.
    auto keep = guard_.Lock();
    if (!keep) {
        MarkLost();
        return false;
    }
    step();
    return true;
}

void ProgressTween::Startup() {
    WhileAlive(begin_);
}

void ProgressTween::Apply(int cycle, double local) {
    const double progress = Progress(cycle, local);
    // Progress may run the caller's own curve, so the guard is checked afterwards.
    WhileAlive([&] { write_(progress); });
}

}  // namespace zindle
