#pragma once

#include "core/Command.h"

namespace tovrin {

/// Creates the managers on the host scene object, in their fixed order. The boot manager comes
/// last because its creation step starts the boot at once, using the managers before it.
class StartUpCommand : public ControllerCommand {
  public:
    void Execute(const IMessage& message) override;
};

}  // namespace tovrin
