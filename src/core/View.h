#pragma once

#include "core/Base.h"
#include "core/IView.h"

namespace tovrin {

/// A behaviour that receives notifications; does nothing with them by itself.
class View : public Base, public IView {
  public:
    void OnMessage(const IMessage&) override {}
    std::string TypeName() const override { return "View"; }

  protected:
    /// This view as the controller holds it (weakly, through its owning object).
    std::shared_ptr<IView> SelfView();
};

}  // namespace tovrin
