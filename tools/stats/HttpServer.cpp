/*
 * Serves HTTP with one thread running an epoll loop and a pool of threads running the handlers. A
 * connection goes from Reading to Busy when TryParse posts a complete request to the pool, to
 * Writing when the reply comes back through the ReplyQueue, then to Reading again or to Lingering
 * before it closes. The queue's eventfd wakes the loop, so handler threads never touch a
 * connection. Bind has to succeed before Serve, or Serve returns at once; Stop makes the loop
 * drain and end.
 */
#include "stats/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "stats/ThreadPool.h"

namespace tovrin::stats {

namespace {

using Clock = std::chrono::steady_clock;

// Each epoll event carries an id, not a descriptor or pointer. Connections count up from 16, clear
// of the two fixed ids, and an id is not used twice, so a late event or reply cannot reach a newer
// connection that got the same descriptor.
constexpr std::uint64_t kListenerId = 1;
constexpr std::uint64_t kWakeId = 2;
constexpr std::uint64_t kFirstConnectionId = 16;
/// How often deadlines are looked at; a time-out fires at most this late.
constexpr auto kSweepInterval = std::chrono::milliseconds(25);
/// After a reply that closes, unread input is read and dropped for this long, so the client
/// gets the reply instead of a reset.
constexpr auto kLingerTime = std::chrono::milliseconds(1000);

/// Replies handed from handler threads to the loop. Shared with the handlers' callbacks, so a
/// late reply after the loop has gone lands here harmlessly.
class ReplyQueue {
  public:
    // Non-blocking, so that Take cannot stall the loop when the counter is already zero.
    ReplyQueue() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~ReplyQueue() { ::close(fd_); }
    ReplyQueue(const ReplyQueue&) = delete;
    ReplyQueue& operator=(const ReplyQueue&) = delete;

    int Fd() const { return fd_; }
    void Push(std::uint64_t connection, HttpResponse response) {
        {
            std::lock_guard lock(mutex_);
            replies_.emplace_back(connection, std::move(response));
        }
        // Only after the reply is in the list, so the woken loop finds it there.
        Wake();
    }
    void Wake() {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(fd_, &one, sizeof one);
    }
    std::vector<std::pair<std::uint64_t, HttpResponse>> Take() {
        std::uint64_t count = 0;
        // The counter is reset before the list is taken. A Push in between leaves it set and costs
        // at most one wake-up for nothing; in the other order its wake-up could be lost with the
        // reply still waiting.
        [[maybe_unused]] auto read = ::read(fd_, &count, sizeof count);
        std::lock_guard lock(mutex_);
        return std::exchange(replies_, {});
    }

  private:
    int fd_;
    std::mutex mutex_;
    std::vector<std::pair<std::uint64_t, HttpResponse>> replies_;
};

struct Connection {
    // Busy means a handler has the request, and Sweep then ignores the deadline. Lingering means
    // the reply is out and input is only thrown away.
    enum class State { Reading, Busy, Writing, Lingering };
    int fd = -1;
    std::uint64_t id = 0;
    std::string remote;
    // May hold more than one request; bytes after the one being handled stay here until its reply
    // is written.
    std::string in;
    std::string out;
    // How much of `out` the socket has taken; Flush resumes from this offset.
    size_t sent = 0;
    State state = State::Reading;
    Clock::time_point deadline;
    /// Reading: a request has begun arriving; its headers are in.
    bool started = false;
    bool headersSeen = false;
    /// Whether the connection stays open after the reply being made or written.
    bool keepAlive = true;
};

std::string AddressText(const sockaddr_storage& address) {
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text,
                    sizeof text);
    } else if (address.ss_family == AF_INET6) {
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text,
                    sizeof text);
    }
    return text;
}

}  // namespace

// Connections and their counters belong to the thread inside Serve and need no lock. Other threads
// reach the loop through the reply queue and the two atomic flags.
class HttpServer::Loop {
  public:
    Loop(Handler handler, RefusalSink refusals, HttpServerOptions options)
        : handler_(std::move(handler)),
          refusals_(std::move(refusals)),
          options_(options),
          replies_(std::make_shared<ReplyQueue>()),
          epoll_(::epoll_create1(EPOLL_CLOEXEC)),
          pool_(options.threads) {
        Watch(replies_->Fd(), kWakeId, EPOLLIN);
    }
    ~Loop() {
        for (auto& [id, connection] : connections_) ::close(connection->fd);
        if (listener_ >= 0) ::close(listener_);
        ::close(epoll_);
    }

    // Tries the resolved addresses in turn until one both binds and listens. Returns the port in
    // use, or -1 if none worked; for port 0 that is the one the system picked, read back with
    // getsockname.
    int Bind(const std::string& host, int port) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_PASSIVE;
        addrinfo* found = nullptr;
        if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
            return -1;
        int bound = -1;
        for (auto* a = found; a != nullptr && bound < 0; a = a->ai_next) {
            const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (fd < 0) continue;
            // Lets a restarted server bind again while old connections on the port are still in
            // TIME_WAIT.
            const int yes = 1;
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 1024) == 0) {
                sockaddr_storage local{};
                socklen_t length = sizeof local;
                ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
                bound = ntohs(local.ss_family == AF_INET6
                                  ? reinterpret_cast<sockaddr_in6&>(local).sin6_port
                                  : reinterpret_cast<sockaddr_in&>(local).sin_port);
                listener_ = fd;
                Watch(fd, kListenerId, EPOLLIN);
            } else {
                ::close(fd);
            }
        }
        ::freeaddrinfo(found);
        return bound;
    }

    void Serve() {
        if (listener_ < 0) return;
        running_ = true;
        epoll_event events[256];
        auto nextSweep = Clock::now();
        for (;;) {
            // Wakes after 25 ms even without events, so that deadlines are still checked on a
            // quiet server. A failed wait returns -1, and the loop over the events then does
            // nothing.
            const int ready = ::epoll_wait(epoll_, events, 256, 25);
            // Read once a round; every deadline set or compared in this round uses the same time.
            now_ = Clock::now();
            for (int i = 0; i < ready; ++i) Dispatch(events[i]);
            if (stopAsked_ && !draining_) BeginDrain();
            if (now_ >= nextSweep) {
                Sweep();
                nextSweep = now_ + kSweepInterval;
            }
            // Handlers that have not answered hold the loop open, but no longer than the drain
            // deadline.
            if (draining_ && (busy_ == 0 || now_ >= drainDeadline_)) break;
        }
        running_ = false;
    }

    // Meant for another thread while Serve blocks: it sets a flag and wakes the loop, which does
    // the rest. The flag is not reset, so a Stop before Serve makes Serve drain in its first
    // round.
    void Stop() {
        stopAsked_ = true;
        replies_->Wake();
    }
    bool IsRunning() const { return running_; }
    size_t Threads() const { return pool_.Size(); }

  private:
    void Watch(int fd, std::uint64_t id, std::uint32_t events) {
        epoll_event event{};
        event.events = events;
        event.data.u64 = id;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
    }
    // Replaces the watched events. Even with 0, epoll reports EPOLLHUP and EPOLLERR, so a
    // connection that breaks while its handler works is still noticed.
    void Interest(Connection& c, std::uint32_t events) {
        epoll_event event{};
        event.events = events;
        event.data.u64 = c.id;
        ::epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &event);
    }

    void Dispatch(const epoll_event& event) {
        const auto id = event.data.u64;
        if (id == kListenerId) return AcceptAll();
        if (id == kWakeId) {
            for (auto& [connection, response] : replies_->Take())
                Reply(connection, std::move(response));
            return;
        }
        auto found = connections_.find(id);
        // An earlier event or reply of the same round may already have closed this connection.
        if (found == connections_.end()) return;
        Connection& c = *found->second;
        if (event.events & EPOLLOUT) return Flush(c);
        if (event.events & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
            if (!ReadAvailable(c)) return Close(c);
            if (c.state == Connection::State::Lingering) {
                // Input is still read while lingering, but dropped at once so that it cannot pile
                // up.
                c.in.clear();
                return;
            }
            TryParse(c);
        }
    }

    void AcceptAll() {
        for (;;) {
            sockaddr_storage address{};
            socklen_t length = sizeof address;
            const int fd = ::accept4(listener_, reinterpret_cast<sockaddr*>(&address), &length,
                                     SOCK_NONBLOCK | SOCK_CLOEXEC);
            // The usual end: the listener is non-blocking and nobody else is waiting.
            if (fd < 0) return;
            // With a limit of 100, the client that comes while 100 are open gets a 503 and is
            // closed. The reply is sent in one try, without a Connection, so refusing takes no
            // slot.
            if (connections_.size() >= options_.maxConnections) {
                const auto reply = refusals_(
                    {503, "too_many_connections",
                     "more than " + std::to_string(options_.maxConnections) + " open connections",
                     AddressText(address)});
                const auto bytes = Serialize(reply, false);
                [[maybe_unused]] auto sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                ::close(fd);
                continue;
            }
            // Replies are small and each waits for the client: sending them at once saves the
            // client's delayed acknowledgement on every request.
            const int yes = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
            auto connection = std::make_unique<Connection>();
            connection->fd = fd;
            connection->id = nextId_++;
            connection->remote = AddressText(address);
            // The idle time-out holds until the first bytes arrive; TryParse then changes to the
            // header time-out.
            connection->deadline = now_ + options_.idleTimeout;
            Watch(fd, connection->id, EPOLLIN);
            connections_.emplace(connection->id, std::move(connection));
        }
    }

    /// Appends what the socket holds; false at the end of input or on an error.
    bool ReadAvailable(Connection& c) {
        // Bounds the memory one connection can take. The size is checked before appending, so the
        // buffer can pass the cap by less than one read of 16384 bytes.
        const size_t cap =
            options_.limits.requestLine + options_.limits.headers + options_.limits.body + 4096;
        char buffer[16384];
        for (;;) {
            const auto got = ::recv(c.fd, buffer, sizeof buffer, 0);
            if (got > 0) {
                if (c.in.size() < cap) c.in.append(buffer, static_cast<size_t>(got));
                // A read that did not fill the buffer has most likely emptied the socket. If more
                // comes, epoll reports it again, since it is level-triggered.
                if (static_cast<size_t>(got) < sizeof buffer) return true;
                continue;
            }
            if (got == 0) return false;
            return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        }
    }

    void TryParse(Connection& c) {
        // One request at a time for each connection. The empty check also keeps a connection that
        // has sent nothing on its idle time-out.
        if (c.state != Connection::State::Reading || c.in.empty()) return;
        auto result = ParseRequest(c.in, options_.limits);
        switch (result.kind) {
            case ParseResult::Kind::Incomplete:
                // Set only on the first incomplete parse. With 5000 ms allowed, bytes arriving
                // after 4000 ms do not extend the time, so a client cannot hold on by sending
                // slowly; the body's deadline below works the same way.
                if (!c.started) {
                    c.started = true;
                    c.deadline = now_ + options_.headerTimeout;
                }
                if (result.headersComplete && !c.headersSeen) {
                    c.headersSeen = true;
                    c.deadline = now_ + options_.bodyTimeout;
                }
                return;
            case ParseResult::Kind::Refused:
                return Refuse(c, {result.status, result.code, result.reason, c.remote});
            case ParseResult::Kind::Complete:
                break;
        }
        // Removes only this request; what follows it is parsed from Flush after the reply.
        c.in.erase(0, result.consumed);
        c.state = Connection::State::Busy;
        c.keepAlive = result.request.keepAlive;
        // Taken back in exactly one place: Send when the reply comes, or Close if the client goes
        // first.
        ++busy_;
        // Stops reading while the handler works. Level-triggered epoll would otherwise report
        // waiting input again and again.
        Interest(c, 0);
        result.request.remoteAddress = c.remote;
        pool_.Post([this, id = c.id, request = std::move(result.request), queue = replies_] {
            // Holds the id and a share of the queue but not the loop, so a handler may keep it and
            // answer later from any thread.
            auto respond = [id, queue](HttpResponse response) {
                queue->Push(id, std::move(response));
            };
            try {
                handler_(request, respond);
            } catch (const std::exception&) {
                // Without an answer the connection would stay Busy, a state that Sweep never times
                // out.
                respond({500, "application/json", R"({"code":"500","msg":"internal error"})"});
            }
        });
    }

    void Refuse(Connection& c, const ProtocolRefusal& refusal) {
        auto reply = refusals_(refusal);
        // After a refused request there is no telling where the next one would begin, so the
        // connection is not reused.
        c.keepAlive = false;
        Send(c, Serialize(reply, false));
    }

    void Reply(std::uint64_t id, HttpResponse response) {
        auto found = connections_.find(id);
        if (found == connections_.end()) return;  // the client has gone
        Connection& c = *found->second;
        // Drops a second answer to a request whose reply is already being written.
        if (c.state != Connection::State::Busy) return;
        // Can only turn keep-alive off: the request, the response and a drain can each end the
        // connection.
        c.keepAlive = c.keepAlive && !response.close && !draining_;
        Send(c, Serialize(response, c.keepAlive));
    }

    void Send(Connection& c, std::string bytes) {
        if (c.state == Connection::State::Busy) --busy_;
        c.out = std::move(bytes);
        c.sent = 0;
        c.state = Connection::State::Writing;
        c.deadline = now_ + options_.writeTimeout;
        // Tries to send at once; a reply that fits the socket's buffer needs no further round of
        // the loop.
        Flush(c);
    }

    void Flush(Connection& c) {
        if (c.state != Connection::State::Writing) return;
        while (c.sent < c.out.size()) {
            const auto sent =
                ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (sent > 0) {
                // If the socket takes 6000 of 10000 bytes and then reports EAGAIN, the next
                // EPOLLOUT resumes at offset 6000.
                c.sent += static_cast<size_t>(sent);
            } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return Interest(c, EPOLLOUT);
            } else {
                return Close(c);
            }
        }
        c.out.clear();
        if (!c.keepAlive) return Linger(c);
        c.state = Connection::State::Reading;
        c.started = false;
        c.headersSeen = false;
        c.deadline = now_ + options_.idleTimeout;
        Interest(c, EPOLLIN);
        // This cannot recurse without end: a complete request only goes to the pool, and a refused
        // one ends in Linger.
        TryParse(c);  // a request the client sent before this reply
    }

    // Ends when the client closes its side or the deadline passes, whichever comes first.
    void Linger(Connection& c) {
        ::shutdown(c.fd, SHUT_WR);
        c.state = Connection::State::Lingering;
        c.in.clear();
        c.deadline = now_ + kLingerTime;
        Interest(c, EPOLLIN);
    }

    // Destroys `c`, so a caller must not use it afterwards, nor after Flush, Send or TryParse,
    // which may end up here.
    void Close(Connection& c) {
        if (c.state == Connection::State::Busy) --busy_;
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
        ::close(c.fd);
        connections_.erase(c.id);
    }

    void Sweep() {
        // Ids are collected first because Close erases from the map, which would break the loop
        // over it.
        std::vector<std::uint64_t> expired;
        for (auto& [id, c] : connections_)
            if (c->state != Connection::State::Busy && now_ >= c->deadline) expired.push_back(id);
        for (auto id : expired) {
            Connection& c = *connections_.at(id);
            // Only a request that has begun gets a 408. Idle, stalled and lingering connections
            // are closed without a word, as is everything expired during a drain.
            if (c.state == Connection::State::Reading && c.started && !draining_) {
                Refuse(c, c.headersSeen
                              ? ProtocolRefusal{408, "body_timeout",
                                                "a body not complete within " +
                                                    std::to_string(options_.bodyTimeout.count()) +
                                                    " ms",
                                                c.remote}
                              : ProtocolRefusal{408, "header_timeout",
                                                "headers not complete within " +
                                                    std::to_string(options_.headerTimeout.count()) +
                                                    " ms",
                                                c.remote});
            } else {
                Close(c);
            }
        }
    }

    void BeginDrain() {
        draining_ = true;
        // The write time-out also limits how long a drain waits for handlers.
        drainDeadline_ = now_ + options_.writeTimeout;
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, listener_, nullptr);
        ::close(listener_);
        listener_ = -1;
        std::vector<std::uint64_t> idle;
        for (auto& [id, c] : connections_) {
            if (c->state == Connection::State::Reading) idle.push_back(id);
            // Busy and Writing connections are not closed here; with this off, Flush leads them to
            // Linger instead of another request.
            c->keepAlive = false;
        }
        for (auto id : idle) Close(*connections_.at(id));
    }

    Handler handler_;
    RefusalSink refusals_;
    HttpServerOptions options_;
    std::shared_ptr<ReplyQueue> replies_;
    int epoll_;
    int listener_ = -1;
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
    std::uint64_t nextId_ = kFirstConnectionId;
    /// Connections whose request a handler has and has not answered yet.
    size_t busy_ = 0;
    Clock::time_point now_ = Clock::now();
    std::atomic<bool> running_{false};
    std::atomic<bool> stopAsked_{false};
    bool draining_ = false;
    Clock::time_point drainDeadline_;
    // Last: its destructor runs the jobs still queued, which use the members above.
    ThreadPool pool_;
};

HttpServer::HttpServer(Handler handler, RefusalSink refusals, HttpServerOptions options)
    : loop_(std::make_unique<Loop>(std::move(handler), std::move(refusals), options)) {}

// Defined here because the unique_ptr needs the complete Loop type to delete it.
HttpServer::~HttpServer() = default;

int HttpServer::Bind(const std::string& host, int port) {
    return loop_->Bind(host, port);
}

void HttpServer::Serve() {
    loop_->Serve();
}

void HttpServer::Stop() {
    loop_->Stop();
}

bool HttpServer::IsRunning() const {
    return loop_->IsRunning();
}

size_t HttpServer::Threads() const {
    return loop_->Threads();
}

}  // namespace tovrin::stats
