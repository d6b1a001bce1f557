#pragma once
// A real HTTP server on 127.0.0.1 for one test, and a bounded wait for work on network threads.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "platform/scene/MainThreadDispatcher.h"

namespace tovrin::test {

/// Every wait in the network tests gives up after this long; only a hung test reaches it.
inline constexpr std::chrono::seconds kNetworkDeadline{10};

/// Polls `done` until it holds or the deadline passes, running the dispatcher (when given)
/// between polls. The short pause only lets the real I/O threads run. Returns whether `done`
/// held.
inline bool PollUntil(const std::function<bool()>& done,
                      zindle::MainThreadDispatcher* dispatcher = nullptr) {
    auto deadline = std::chrono::steady_clock::now() + kNetworkDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        if (dispatcher != nullptr) dispatcher->RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

/// Listens on a free port of 127.0.0.1 from construction to Stop (or destruction). Register
/// handlers on Server() before sending requests. A handler can park itself with Hold() until the
/// test calls Release() (Stop releases too, so a test never leaves the server hanging).
///
/// Handlers run on the server's own threads, even after the client that asked has gone: a
/// fixture whose handlers use its members stops its servers in its destructor, before any
/// member is destroyed.
class LoopbackHttpServer {
  public:
    LoopbackHttpServer() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only takes effect once the listening loop has begun.
        if (!PollUntil([this] { return server_.is_running(); }))
            throw std::runtime_error("the loopback server did not start");
    }
    ~LoopbackHttpServer() { Stop(); }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& Server() { return server_; }
    int Port() const { return port_; }
    std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

    /// Releases the held handlers and returns once every handler has returned; no handler runs
    /// after. Safe to call more than once.
    void Stop() {
        if (!thread_.joinable()) return;
        Release();
        server_.stop();
        thread_.join();
    }

    /// For handlers: blocks until Release (or the deadline). Counts the handlers that got here.
    void Hold() {
        std::unique_lock lock(mutex_);
        ++held_;
        changed_.notify_all();
        changed_.wait_for(lock, kNetworkDeadline, [this] { return released_; });
    }
    /// How many handlers have reached Hold so far.
    int HeldCount() const {
        std::lock_guard lock(mutex_);
        return held_;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int held_ = 0;
    bool released_ = false;
};

/// A loopback port bound for the life of the process and never listened on: a connection to it
/// is refused, and no other test's server can take the port meanwhile (the socket does not
/// share its address).
class RefusedPort {
  public:
    RefusedPort() {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot bind a loopback port");
        port_ = ntohs(address.sin_port);
    }
    ~RefusedPort() { ::close(socket_); }
    RefusedPort(const RefusedPort&) = delete;
    RefusedPort& operator=(const RefusedPort&) = delete;

    int Port() const { return port_; }

  private:
    int socket_ = -1;
    int port_ = 0;
};

/// An address on a loopback port where nothing listens.
inline std::string RefusedUrl(std::string_view path) {
    static const RefusedPort refused;
    return "http://127.0.0.1:" + std::to_string(refused.Port()) + std::string(path);
}

}  // namespace tovrin::test
