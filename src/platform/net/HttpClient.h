#pragma once
// A small HTTP client for text requests whose completion runs on the main loop.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zindle {

class HandOverQueue;

/// What a request came back with.
struct HttpResponse {
    /// The HTTP status; 0 when no response arrived.
    long statusCode = 0;
    /// The response body as received (any status).
    std::string body;
    /// Empty when the exchange completed, whatever its status; otherwise what went wrong
    /// (connection refused, timeout, bad address, a reply cut short). No response arrived at all
    /// when statusCode is 0.
    std::string error;
};

/// Sends each request on a worker thread of its own and delivers its completion through the
/// hand-over queue (the engine's MainThreadDispatcher), so the callback runs on the main loop in
/// a frame after the reply arrived, never inside Get or Post. Main thread only. The queue must
/// outlive the client. Destroying the
/// client cancels the requests in flight and drops completions not yet delivered: no callback
/// runs after the client is gone.
class HttpClient {
  public:
    using Completion = std::function<void(const HttpResponse&)>;

    explicit HttpClient(HandOverQueue& dispatcher);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Limit on each request sent from now on, in seconds; 0 (the default) means none.
    void SetTimeout(double seconds) { timeoutSeconds_ = seconds > 0 ? seconds : 0; }
    double Timeout() const { return timeoutSeconds_; }

    /// GET of `url`; `done` (may be empty) runs on the main loop once it ends either way.
    void Get(std::string url, Completion done);
    /// POST of `body` with the Content-Type `contentType` (none when empty).
    void Post(std::string url, std::string body, std::string contentType, Completion done);

    /// Requests sent whose completion has not run yet.
    std::size_t PendingCount() const;

  private:
    struct Core;
    void Send(std::string method, std::string url, std::string body, std::string contentType,
              Completion done);

    HandOverQueue& dispatcher_;
    std::shared_ptr<Core> core_;
    double timeoutSeconds_ = 0;
};

}  // namespace zindle
