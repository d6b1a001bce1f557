#pragma once

#include <cstdint>

#include "platform/scene/Behaviour.h"

namespace tovrin {

/// Gives its object a fixed drawing order when it starts: a UI object through a canvas of its
/// own (added when missing) that sorts by `order`; any other object through the sorting order
/// of every active renderer on it and below it.
class UIDepth : public zindle::Behaviour {
  public:
    std::int32_t order = 0;
    bool isUI = true;

    std::string TypeName() const override { return "UIDepth"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }

  protected:
    void Start() override;
};

}  // namespace tovrin
