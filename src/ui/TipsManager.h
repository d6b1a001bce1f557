#pragma once

#include <string>

#include "core/Base.h"

namespace tovrin {

/// Shows short floating messages over the tips root (DefultObjectManager::GetTipsRoot): each
/// tip is a copy of the root's inactive child "TipItem" (a background image with a child
/// "Text"), which pops in, rises, fades and is removed, 2.2 s in all.
class TipsManager : public Manager {
  public:
    /// One tip of its own per call, started at the root's origin and drawn over earlier ones.
    /// A missing tips root, "TipItem" or "Text" logs an error naming it and shows nothing.
    void ShowTips(const std::string& txt);

    std::string TypeName() const override { return "TipsManager"; }
};

}  // namespace tovrin
