#pragma once
// A small HTTP/1.1 server: one thread waits on every connection at once (epoll), so a slow or
// idle client holds a few bytes of memory and no thread; complete requests go to a pool of
// handler threads, and a handler may answer later from any thread (a record is answered when
// its transaction commits).

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "stats/HttpMessage.h"
#include "stats/RequestParser.h"

namespace tovrin::stats {

struct HttpServerOptions {
    /// Handler threads; 0 for one per hardware thread.
    unsigned threads = 0;
    /// Open connections beyond this are answered 503 and closed at once.
    size_t maxConnections = 1024;
    /// From a request's first byte until its headers are in, and from then until its body is.
    std::chrono::milliseconds headerTimeout{5000};
    std::chrono::milliseconds bodyTimeout{5000};
    /// How long a kept-alive connection may wait for its next request, and a reply to be read.
    std::chrono::milliseconds idleTimeout{5000};
    std::chrono::milliseconds writeTimeout{5000};
    RequestLimits limits;
};

/// What the server refused on its own, before any handler saw a request.
struct ProtocolRefusal {
    int status = 0;
    /// A short name for counting: "uri_too_long", "header_timeout", "too_many_connections", ...
    std::string code;
    std::string reason;
    std::string remoteAddress;
};

class HttpServer {
  public:
    /// Answers one request; may be called from any thread, exactly once per request.
    using Respond = std::function<void(HttpResponse)>;
    /// Runs on a handler thread.
    using Handler = std::function<void(const HttpRequest&, Respond)>;
    /// Runs on the server's thread: is told each refusal and gives the reply to send for it.
    using RefusalSink = std::function<HttpResponse(const ProtocolRefusal&)>;

    HttpServer(Handler handler, RefusalSink refusals, HttpServerOptions options = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// Binds `host`:`port` (0 for any free port); returns the port, or -1 when it cannot bind.
    int Bind(const std::string& host, int port);
    /// Serves until Stop, then answers the requests in flight and returns once they are
    /// written (or the write time-out passes). Call after Bind.
    void Serve();
    /// Asks Serve to stop taking connections and requests; safe from any thread.
    void Stop();
    bool IsRunning() const;
    /// Handler threads in the pool.
    size_t Threads() const;

  private:
    class Loop;
    std::unique_ptr<Loop> loop_;
};

}  // namespace tovrin::stats
