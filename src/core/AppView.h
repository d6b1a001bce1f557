#pragma once

#include <mutex>
#include <string>

#include "core/View.h"

namespace tovrin {

/// The status view: shows the latest progress text of the boot and the update, with a few notes
/// for developers above it, in the immediate-mode UI pass. It has no other effect on the game.
class AppView : public View {
  public:
    void OnMessage(const IMessage& message) override;
    std::string TypeName() const override { return "AppView"; }

    /// The text of the latest notification that carried one. Any thread.
    std::string Text() const;

  protected:
    void Awake() override;
    void OnGUI() override;

  private:
    /// Download threads send progress notifications too, so the text is guarded.
    mutable std::mutex messageLock_;
    std::string message;
};

}  // namespace tovrin
