#pragma once
// A plain TCP connection to a loopback port for tests that need to send exactly the bytes they
// choose (slow, odd or oversized requests) and read the reply as it comes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

namespace tovrin::test {

struct RawReply {
    int status = 0;
    std::string head;
    std::string body;
};

class RawConnection {
  public:
    explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("cannot connect to the loopback port");
    }
    ~RawConnection() { ::close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    /// False when the peer has closed.
    bool Send(const std::string& bytes) {
        for (size_t sent = 0; sent < bytes.size();) {
            const auto n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    /// The next reply, or nullopt when none is whole within `wait`.
    std::optional<RawReply> Read(std::chrono::milliseconds wait = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        for (;;) {
            if (auto reply = Take()) return reply;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
            char chunk[65536];
            const auto n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) return Take();
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    /// Whether the server closes the connection within `wait` (a reply before it is dropped).
    bool ClosedWithin(std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) {
                char chunk[4096];
                if (::recv(fd_, chunk, sizeof chunk, 0) <= 0) return true;
            }
        }
        return false;
    }

  private:
    std::optional<RawReply> Take() {
        const auto end = buffer_.find("\r\n\r\n");
        if (end == std::string::npos) return std::nullopt;
        RawReply reply;
        reply.head = buffer_.substr(0, end);
        size_t length = 0;
        if (auto at = reply.head.find("Content-Length: "); at != std::string::npos)
            length = std::stoul(reply.head.substr(at + 16));
        if (buffer_.size() < end + 4 + length) return std::nullopt;
        reply.status = std::stoi(reply.head.substr(9, 3));
        reply.body = buffer_.substr(end + 4, length);
        buffer_.erase(0, end + 4 + length);
        return reply;
    }

    int fd_;
    std::string buffer_;
};

}  // namespace tovrin::test
