#pragma once
// The sizes a child asks of the layout group that places it.

#include "platform/scene/Behaviour.h"

namespace zindle::ui {

/// Sizes in UI units; a negative value means "not set" (the child's current size is used).
/// With ignoreLayout the layout group leaves the child alone and does not count it.
class LayoutElement : public Behaviour {
  public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;

    std::string TypeName() const override { return "LayoutElement"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }
};

}  // namespace zindle::ui
