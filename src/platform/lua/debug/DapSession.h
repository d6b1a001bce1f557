#pragma once
// The debug protocol's side of the debugger: reads a client's requests off a transport, answers
// them with the script debugger, and sends its events (stopped, output, terminated). One client
// at a time; when it goes, its breakpoints go with it and the game runs on.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lua/debug/DapFraming.h"
#include "platform/lua/debug/DebugEngine.h"
#include "platform/lua/debug/ScriptPaths.h"

namespace zindle::lua {

class DapSession : public DebugEngine::Listener {
  public:
    /// The connection to the client (a loopback socket in the player).
    class Transport {
      public:
        virtual ~Transport() = default;
        /// What arrived within `seconds` (0: what is there now); accepts a new client too.
        virtual std::string Receive(double seconds) = 0;
        virtual void Send(std::string_view bytes) = 0;
        virtual bool Connected() const = 0;
        virtual void Close() = 0;
    };

    /// A stop waits this long for a request before it looks again.
    static constexpr double kServeSeconds = 0.05;

    DapSession(Transport& transport, ScriptPaths paths);
    ~DapSession() override;
    DapSession(const DapSession&) = delete;
    DapSession& operator=(const DapSession&) = delete;

    DebugEngine& Debugger() { return debugger_; }

    /// Handles what has arrived, waiting up to `seconds` for it. Main thread.
    void Poll(double seconds = 0);
    /// Whether the client has sent configurationDone (its breakpoints are set).
    bool Configured() const { return configured_; }
    /// A log sink that sends each line to the client as an output event (queued from any
    /// thread, sent on the main thread).
    std::shared_ptr<LogSink> OutputSink();
    /// The game has ended with `exitCode`: the exited and terminated events.
    void Terminate(int exitCode);

    void Stopped(const DebugStop& stop) override;
    bool Serve() override;

  private:
    class Output;

    void Handle(const nlohmann::json& message);
    nlohmann::json Dispatch(const std::string& command, const nlohmann::json& arguments);
    nlohmann::json SetBreakpoints(const nlohmann::json& arguments);
    nlohmann::json StackTrace(const nlohmann::json& arguments);
    nlohmann::json Variables(const nlohmann::json& arguments);
    nlohmann::json Evaluate(const nlohmann::json& arguments);
    void SendEvent(const std::string& event, nlohmann::json body);
    void Send(nlohmann::json message);
    void FlushOutput();
    void ClientGone();

    Transport& transport_;
    ScriptPaths paths_;
    DebugEngine debugger_;
    DapReader reader_;
    std::int64_t seq_ = 0;
    bool connected_ = false;
    bool configured_ = false;
    std::shared_ptr<Output> output_;
};

}  // namespace zindle::lua
