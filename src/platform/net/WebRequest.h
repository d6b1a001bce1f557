#pragma once
// Module net: HTTP, web requests and downloads, completing through a hand-over queue. Uses
// base only.
//
// A web request as an asynchronous operation: one GET (or POST) of an address on a worker thread.

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/AsyncOperation.h"

namespace zindle {

/// Fetches an address on a worker thread of its own. Addresses:
/// - "http://" and "https://": fetched over the network (redirects followed);
/// - "file://" and "jar:file://": read from this machine's files (see LocalPathOfAddress; the
///   packaged-content form maps to a plain folder on the desktop).
///
/// Make one with Get or Post, optionally setTimeout, then SendWebRequest; wait with
/// `co_await WaitFor(request)` or by polling IsDone. The results are published all at once when
/// the request is done and must not be read before (reading early throws std::logic_error).
/// Dispose, or dropping the last reference, cancels a running request and waits the short time
/// the worker needs to notice; the worker keeps what it writes in state of its own, so this is
/// safe at any moment. Main thread only (the worker never touches this object).
class WebRequest : public AsyncOperation {
  public:
    /// A GET of `url`, not yet sent.
    static std::shared_ptr<WebRequest> Get(std::string url);
    /// A POST of `body` to `url` with the given Content-Type (none when empty), not yet sent.
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType);

    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const;
    /// Limit on the whole request in seconds; 0 (the default) means none. A request that runs
    /// out of time ends with an error. Set before sending; throws std::logic_error after.
    void setTimeout(double seconds);
    double timeout() const;

    /// Starts the request on its worker thread. Throws std::logic_error when already sent or
    /// disposed.
    void SendWebRequest();

    /// True once the results are published, and after Dispose (so waiters never hang).
    bool IsDone() const override;
    /// Bytes received over the expected total, from 0 to 1 (0 while the size is unknown).
    float Progress() const override;

    /// The HTTP status; 0 for file addresses and when no response arrived.
    long responseCode() const;
    /// The body as received; after an error, whatever arrived before it (often nothing).
    const std::vector<std::uint8_t>& bytes() const;
    /// bytes() as text (UTF-8 expected, not checked).
    std::string text() const;
    /// Empty on success. Otherwise what went wrong: a transport or file error, a timeout, or
    /// "HTTP error <status>" for a response with a status of 400 or more (its body is kept).
    const std::string& error() const;

    /// Cancels a running request, frees the results and lets every later read throw. Safe to
    /// call more than once.
    void Dispose();
    bool IsDisposed() const { return disposed_; }

  private:
    struct State;
    WebRequest(std::string url, std::string method, std::string body, std::string contentType);
    const State& Published() const;
    static void Run(State& state);

    std::shared_ptr<State> state_;
    std::thread worker_;
    bool sent_ = false;
    bool disposed_ = false;
};

}  // namespace zindle
