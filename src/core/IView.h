#pragma once

#include "core/Message.h"

namespace tovrin {

/// Receives the notifications it subscribed to that no command handles.
class IView {
  public:
    virtual ~IView() = default;
    virtual void OnMessage(const IMessage& message) = 0;
};

}  // namespace tovrin
