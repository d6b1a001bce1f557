#pragma once
// Commands: a notification name is bound to a command kind, which makes a fresh command object
// for every notification it handles.

#include <functional>
#include <memory>

#include "core/Message.h"

namespace tovrin {

/// Anything a command kind can make. Only objects that are also an ICommand get executed.
class CommandObject {
  public:
    virtual ~CommandObject() = default;
};

class ICommand : public virtual CommandObject {
  public:
    virtual void Execute(const IMessage& message) = 0;
};

/// Makes a new command object on demand.
using CommandKind = std::function<std::unique_ptr<CommandObject>()>;

template <class T>
CommandKind MakeCommandKind() {
    return [] { return std::unique_ptr<CommandObject>(std::make_unique<T>()); };
}

/// Base of the concrete commands; does nothing by itself.
class ControllerCommand : public ICommand {
  public:
    void Execute(const IMessage&) override {}
};

/// The socket layer's command for "DispatchMessage". The game has no socket layer, so it does
/// nothing; it keeps the command table as the framework lays it out.
class SocketCommand : public ControllerCommand {};

}  // namespace tovrin
