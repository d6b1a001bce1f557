#pragma once

#include <memory>

#include "core/Facade.h"

namespace tovrin {

/// The one facade of the program. Its construction leaves exactly one binding: "StartUp" to the
/// start-up command.
class AppFacade : public Facade {
  public:
    /// Creates the facade on first use (on the main thread, during start-up).
    static AppFacade& Instance();
    /// Dispatches "StartUp" once, then unbinds it: a second call reaches no command.
    void StartUp();

    /// Forgets the facade, the controller and the manager registry, so the next Instance()
    /// starts as a new process would. For tests and a fresh start of the player only.
    static void ResetForNewProcess();

  protected:
    AppFacade();
    void InitFramework() override;

  private:
    static std::unique_ptr<AppFacade> _instance;
};

}  // namespace tovrin
