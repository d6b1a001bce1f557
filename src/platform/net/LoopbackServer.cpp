#include "platform/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zindle {

LoopbackServer::LoopbackServer(int port) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0) throw std::runtime_error(std::string("socket: ") + std::strerror(errno));
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0) {
        const std::string reason = std::strerror(errno);
        ::close(listener_);
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " +
                                 reason);
    }
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
}

LoopbackServer::~LoopbackServer() {
    Disconnect();
    ::close(listener_);
}

void LoopbackServer::AcceptPending() {
    for (;;) {
        const int accepted = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted < 0) return;
        if (client_ >= 0) {
            ::close(accepted);  // one client at a time
            continue;
        }
        const int yes = 1;
        ::setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        client_ = accepted;
    }
}

std::string LoopbackServer::Poll(double seconds) {
    pollfd watched[2] = {{listener_, POLLIN, 0}, {client_, POLLIN, 0}};
    const int count = client_ >= 0 ? 2 : 1;
    const int ready = ::poll(watched, count, static_cast<int>(seconds * 1000));
    std::string received;
    if (ready <= 0) return received;
    if (watched[0].revents != 0) AcceptPending();
    if (count == 2 && watched[1].revents != 0) {
        char chunk[65536];
        const auto n = ::recv(client_, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
            received.assign(chunk, static_cast<std::size_t>(n));
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
            Disconnect();
        }
    }
    return received;
}

void LoopbackServer::Send(std::string_view bytes) {
    for (std::size_t sent = 0; client_ >= 0 && sent < bytes.size();) {
        const auto n = ::send(client_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Disconnect();
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

void LoopbackServer::Disconnect() {
    if (client_ < 0) return;
    ::close(client_);
    client_ = -1;
}

}  // namespace zindle
