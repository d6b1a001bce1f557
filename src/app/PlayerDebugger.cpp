/*
 * Connects a debugger session to the log and to the engine. One debugger serves all boots of a
 * run, so Install must be called for each new engine, while the log sink stays from construction
 * to destruction.
 */
#include "app/PlayerDebugger.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace tovrin::app {

namespace {

constexpr double kWaitPollSeconds = 0.1;

}  // namespace

// The session refers to the transport, so transport_ must be declared before session_.
PlayerDebugger::PlayerDebugger(int port, const std::string& scriptsRoot)
    : transport_(port), session_(transport_, zindle::lua::ScriptPaths(scriptsRoot)) {
    output_ = session_.OutputSink();
    zindle::Log::AddSink(output_);
    zindle::Log::Line("Debugger: listening on 127.0.0.1:" +
                      std::to_string(transport_.server.Port()));
}

PlayerDebugger::~PlayerDebugger() {
    zindle::Log::RemoveSink(output_);
}

// Has no time limit: it returns only once the session is configured.
void PlayerDebugger::WaitForClient() {
    zindle::Log::Line("Debugger: waiting for a client to attach and finish its configuration");
    while (!session_.Configured()) session_.Poll(kWaitPollSeconds);
    zindle::Log::Line("Debugger: the client is attached");
}

void PlayerDebugger::Install(zindle::Engine& engine) {
    session_.Debugger().InstallIn(engine);
    // The hook keeps `this`, so the debugger must outlive the engine's last frame.
    engine.AddHook(zindle::FramePhase::Systems, [this] {
        session_.Poll(0);
        session_.Debugger().Rearm();
    });
}

void PlayerDebugger::Finish(int exitCode) {
    session_.Terminate(exitCode);
}

}  // namespace tovrin::app
