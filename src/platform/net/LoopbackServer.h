#pragma once
// A TCP listener on 127.0.0.1 that serves one connection at a time: the debugger's socket. Plain
// POSIX sockets, polled by its owner on the main thread; it starts no thread of its own.

#include <string>
#include <string_view>

namespace zindle {

class LoopbackServer {
  public:
    /// Listens on 127.0.0.1:`port`; port 0 takes a free one (see Port()). Throws
    /// std::runtime_error when the port cannot be had.
    explicit LoopbackServer(int port);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// The port listened on.
    int Port() const { return port_; }
    bool HasClient() const { return client_ >= 0; }

    /// Waits up to `seconds` (0: not at all) for a connection or for bytes of the connected
    /// client, and returns what arrived. A connection that arrives while one is served is
    /// refused. After the client closes, HasClient() turns false and the next one may connect.
    std::string Poll(double seconds);
    /// Sends all of `bytes` to the client (blocking until written); nothing without one. A
    /// client that has gone is dropped.
    void Send(std::string_view bytes);
    /// Closes the client's connection, if any.
    void Disconnect();

  private:
    void AcceptPending();

    int listener_ = -1;
    int client_ = -1;
    int port_ = 0;
};

}  // namespace zindle
