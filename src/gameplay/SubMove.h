#pragma once
// Bobs its object up and down between two heights, for a submarine of the race scene.

#include "platform/scene/Behaviour.h"

namespace tovrin {

class SubMove : public zindle::Behaviour {
  public:
    /// The local heights at which the direction turns.
    static constexpr float kLowest = -15.0f;
    static constexpr float kHighest = 15.0f;

    /// The node that moves: the component's own, from its start.
    zindle::Handle<zindle::Transform> son;
    bool moveToUP = true;
    /// Local units per second.
    float speed = 50.0f;

    std::string TypeName() const override { return "SubMove"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const zindle::CloneMap& map) override;

  protected:
    void Start() override;
    /// Turns on the first frame at or past a bound (so it may overshoot by one frame), then
    /// moves.
    void Update() override;
};

}  // namespace tovrin
