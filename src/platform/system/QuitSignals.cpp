#include "platform/system/QuitSignals.h"

#include <atomic>
#include <csignal>

#include "platform/scene/Engine.h"

namespace zindle {

namespace {

// Written by the handler, so it must be a lock-free atomic (async-signal-safe).
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

void Record(int signal) {
    int none = 0;
    received.compare_exchange_strong(none, signal);
}

void Catch(int signal) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = Record;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on; the loop reads the signal at its next frame.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void QuitSignals::Install(Engine& engine) {
    static const bool installed = [] {
        Catch(SIGINT);
        Catch(SIGTERM);
        return true;
    }();
    (void)installed;
    engine.AddHook(FramePhase::Input, [&engine] {
        if (Received() != 0) engine.RequestQuit();
    });
}

int QuitSignals::Received() {
    return received.load();
}

}  // namespace zindle
