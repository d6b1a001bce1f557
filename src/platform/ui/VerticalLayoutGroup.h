#pragma once
// Children in a column, top to bottom.

#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace zindle::ui {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}

    std::string TypeName() const override { return "VerticalLayoutGroup"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }
};

}  // namespace zindle::ui
