#pragma once
// One blocking transfer of an address (http(s) through curl, files read directly), shared by
// the web request, the HTTP client and the file download. Runs on the caller's thread, which is
// always a worker; another thread may cancel it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace zindle {

struct WebTransferRequest {
    std::string address;
    /// "GET" or "POST". File addresses allow only GET.
    std::string method = "GET";
    /// POST only: the request body, sent as it is.
    std::string body;
    /// POST only: the Content-Type header; none when empty.
    std::string contentType;
    /// Limit on the whole transfer in seconds; 0 means none.
    double timeoutSeconds = 0;
};

struct WebTransferResult {
    /// The HTTP status; 0 for file addresses and when no response arrived.
    long responseCode = 0;
    /// Empty when the transfer finished, whatever the HTTP status; otherwise what went wrong.
    std::string error;
    bool cancelled = false;
};

/// Stops a running transfer from another thread, promptly: a transfer waiting on the network is
/// woken rather than left to notice at its next poll. Cancelling before the transfer starts
/// makes it end at once. Thread-safe.
class WebTransferCancel {
  public:
    void Cancel();
    bool IsCancelled() const;

    /// For the transfer: how to wake it while it waits (cleared with an empty function).
    void SetWaker(std::function<void()> waker);

  private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::function<void()> waker_;
};

/// Receives the body as it arrives; returning false stops the transfer with an error.
using WebTransferSink = std::function<bool(const char* data, std::size_t size)>;
/// Bytes received so far and the expected total (0 while unknown); called only when either
/// changes. May be empty.
using WebTransferProgress = std::function<void(std::uint64_t received, std::uint64_t total)>;

/// Runs the transfer to its end on the calling thread. Never throws for transfer problems:
/// they are reported in the result. Sink and progress run on the calling thread.
WebTransferResult RunWebTransfer(const WebTransferRequest& request, WebTransferCancel& cancel,
                                 const WebTransferSink& sink, const WebTransferProgress& progress);

}  // namespace zindle
