#pragma once
// Internal to the tween system: the slots that own every tween, their generations, the update
// order and the kill rules. TweenSystem is the public face; TweenHandle reaches the registry
// through a weak reference so that a handle outliving its system is harmless.

#include "platform/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zindle {

class TweenRegistry {
  public:
    TweenRegistry() = default;
    TweenRegistry(const TweenRegistry&) = delete;
    TweenRegistry& operator=(const TweenRegistry&) = delete;

    /// Takes ownership; the tween plays from the next Advance. Returns its slot's generation.
    std::uint32_t Add(std::unique_ptr<Tween> tween, std::uint64_t frame);
    /// The live tween in `slot` with `generation` (killed but not yet collected included).
    Tween* Find(std::uint32_t slot, std::uint32_t generation) const;

    /// Advances every top-level tween that existed when the call began, in creation order, then
    /// frees the killed ones. Tweens created in frame `frame` do not move in it.
    void Advance(double deltaTime, double unscaledDeltaTime, std::uint64_t frame);
    /// Kills a top-level tween; with `complete` it first goes to its end, writing its end
    /// values and running its callbacks (unless its target is gone). Inside its own update the
    /// completion happens once that update returns.
    void Kill(Tween& tween, bool complete);
    /// Kills every top-level tween for which Tween::ActsOn(match) holds; returns how many.
    int KillWhere(const std::function<bool(const Object&)>& match, bool complete);
    int KillAll(bool complete);
    /// Top-level tweens still playing.
    std::size_t ActiveCount() const;
    /// One line per top-level tween still playing, in creation order (see TweenSystem).
    std::vector<std::string> Describe() const;

  private:
    struct Slot {
        std::unique_ptr<Tween> tween;
        std::uint32_t generation = 1;
    };

    Tween* TopLevel(std::size_t index) const;
    void Step(Tween& tween, double position);
    void RunFinish(Tween& tween);
    void MarkKilled(Tween& tween);
    void Collect();

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> topLevel_;  // slots in creation order; stale entries skipped
    std::vector<std::uint32_t> killed_;    // slots to free at the end of the next Advance
    bool advancing_ = false;
};

}  // namespace zindle
