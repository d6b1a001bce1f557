#pragma once

#include <functional>
#include <string>

#include "platform/ui/ScrollRect.h"
#include "ui/CFixGridRect.h"
#include "ui/CLocalCharInfo.h"

namespace tovrin {

/// The setup of one card: its picture, the row it scrolls in and what to call back.
class CUIContent {
  public:
    using Callback = std::function<void()>;

    /// A picture name under the packaged "Texture/" folder.
    std::string RoleIcon = "RO_lv0";
    zindle::Handle<zindle::ui::ScrollRect> ScrollRectObj;
    zindle::Handle<CFixGridRect> FixGridRect;
    CLocalCharInfo RoleInfo;
    Callback BeginDrag;
    Callback EndDrag;
    Callback BeginScroll;
    Callback EndScroll;
};

}  // namespace tovrin
