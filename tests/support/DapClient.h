#pragma once
// A small client of the debug protocol over a loopback socket, as an editor's would be: sends
// requests, reads responses and events, and keeps the output events it passes over.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/lua/debug/DapFraming.h"

namespace tovrin::test {

class DapClient {
  public:
    explicit DapClient(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect to the debugger's port");
    }
    ~DapClient() { ::close(fd_); }
    DapClient(const DapClient&) = delete;
    DapClient& operator=(const DapClient&) = delete;

    /// Sends a request; its seq.
    int Send(const std::string& command, nlohmann::json arguments = nlohmann::json::object()) {
        const std::string bytes = zindle::lua::FrameMessage(
            {{"seq", ++seq_}, {"type", "request"}, {"command", command}, {"arguments", arguments}});
        if (::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("the debugger's connection is gone");
        return seq_;
    }
    /// Sends a request and returns its response (the messages before it pass, output kept).
    nlohmann::json Request(const std::string& command,
                           nlohmann::json arguments = nlohmann::json::object()) {
        const int seq = Send(command, std::move(arguments));
        return Await([seq](const nlohmann::json& m) {
            return m["type"] == "response" && m["request_seq"] == seq;
        });
    }
    /// The next event named `event`.
    nlohmann::json AwaitEvent(const std::string& event) {
        return Await(
            [&](const nlohmann::json& m) { return m["type"] == "event" && m["event"] == event; });
    }
    /// Waits until the output events have said `text`.
    void AwaitOutput(const std::string& text) {
        if (output.find(text) != std::string::npos) return;
        Await([&](const nlohmann::json&) { return output.find(text) != std::string::npos; });
    }
    /// The next message `matches` takes; throws when none comes within the wait.
    nlohmann::json Await(const std::function<bool(const nlohmann::json&)>& matches,
                         std::chrono::milliseconds wait = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            while (auto message = reader_.Next()) {
                if ((*message)["type"] == "event" && (*message)["event"] == "output") {
                    output += (*message)["body"]["output"].get<std::string>();
                }
                if (matches(*message)) return *message;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
                throw std::runtime_error(
                    "no awaited message from the debugger in time; output so far:\n" + output);
            char chunk[65536];
            const auto n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) throw std::runtime_error("the debugger closed the connection");
            reader_.Append(std::string_view(chunk, static_cast<std::size_t>(n)));
        }
    }

    /// The text of every output event seen so far.
    std::string output;

  private:
    int fd_;
    int seq_ = 0;
    zindle::lua::DapReader reader_;
};

}  // namespace tovrin::test
