#pragma once
// The player's script debugger (--debug-port): the debug protocol on a loopback port, one client
// at a time, kept across the boots of a run so that a client stays attached through restarts.

#include <memory>
#include <string>

#include "platform/lua/debug/DapSession.h"
#include "platform/net/LoopbackServer.h"

namespace zindle {
class Engine;
}

namespace tovrin::app {

class PlayerDebugger {
  public:
    /// Listens on 127.0.0.1:`port` (0: a free port) and logs where. `scriptsRoot` is the folder
    /// the scripts come from on disk (<SRC>/scripts), empty for packed content. Throws
    /// std::runtime_error when the port cannot be had.
    PlayerDebugger(int port, const std::string& scriptsRoot);
    ~PlayerDebugger();
    PlayerDebugger(const PlayerDebugger&) = delete;
    PlayerDebugger& operator=(const PlayerDebugger&) = delete;

    /// Holds the run until a client has attached and finished its configuration.
    void WaitForClient();
    /// Debugs the scripts of `engine`'s boot and serves the client once a frame.
    void Install(zindle::Engine& engine);
    /// The run ends with `exitCode`: the client hears it.
    void Finish(int exitCode);

  private:
    class Transport : public zindle::lua::DapSession::Transport {
      public:
        explicit Transport(int port) : server(port) {}
        std::string Receive(double seconds) override { return server.Poll(seconds); }
        void Send(std::string_view bytes) override { server.Send(bytes); }
        bool Connected() const override { return server.HasClient(); }
        void Close() override { server.Disconnect(); }
        zindle::LoopbackServer server;
    };

    Transport transport_;
    zindle::lua::DapSession session_;
    std::shared_ptr<zindle::LogSink> output_;
};

}  // namespace tovrin::app
