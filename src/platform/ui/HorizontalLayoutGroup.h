#pragma once
// Children in a row, left to right.

#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace zindle::ui {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}

    std::string TypeName() const override { return "HorizontalLayoutGroup"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }
};

}  // namespace zindle::ui
