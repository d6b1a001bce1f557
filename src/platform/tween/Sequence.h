#pragma once
// A tween made of other tweens and callbacks laid out on a timeline of its own.

#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace zindle {

/// Plays its items at their places on its timeline: each tween runs from its insertion time
/// (plus its own delay) for its span, each callback runs when the timeline passes its time.
/// Items that start at the same time play in the order they were added, so the later one's
/// write wins. A sequence's timeline runs linearly; its items keep their own eases. Items are
/// added before the sequence first advances; the sequence then drives them and owns them.
class Sequence final : public Tween {
  public:
    Sequence();

    /// Places `tween` at `at` seconds. The tween must not have advanced and must end
    /// (finite loops); throws std::invalid_argument otherwise.
    void Insert(double at, Tween& tween);
    void InsertCallback(double at, std::function<void()> callback);
    /// Adds an empty stretch at the end.
    void AppendInterval(double seconds);
    /// The end of the timeline so far: where Append places the next item.
    double End() const { return Duration(); }
    /// Where the last item (tween, callback or interval) was placed: where Join places one.
    double LastStart() const { return lastStart_; }

    /// The tweens among the items, in timeline order.
    std::vector<Tween*> Tweens() const;
    bool ActsOn(const std::function<bool(const Object&)>& match) const override;
    bool IsSequence() const override { return true; }

  protected:
    void Startup() override {}
    void Apply(int cycle, double local) override;

  private:
    struct Item {
        double at;
        Tween* tween;  // null for a callback
        std::function<void()> callback;
        bool passed = false;  // callbacks: the timeline is at or beyond `at`
    };

    void Add(Item item);
    void MoveForward(double to);
    void MoveBackward(double to, bool fire);

    std::vector<Item> items_;  // by `at`, then by insertion
    double timeline_ = 0;      // position on the timeline within the current cycle
    int cycle_ = 0;
    double lastStart_ = 0;
};

}  // namespace zindle
