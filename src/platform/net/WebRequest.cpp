/*
 * Runs one web request on a worker thread and passes its outcome to the owner through a State that
 * both sides hold. SendWebRequest starts the thread, Run drives RunWebTransfer and fills the
 * result fields, and the atomic `done` flag then makes them readable. The result accessors go
 * through Published, which throws until that flag is set. Dispose cancels the transfer and joins
 * the thread.
 */
#include "platform/net/WebRequest.h"

#include <atomic>
#include <stdexcept>
#include <utility>

#include "platform/net/WebTransfer.h"

namespace zindle {

/// Everything the worker writes. The worker holds its own reference, so the request object may
/// go at any time; the owner reads the result fields only after `done` is set (release/acquire).
struct WebRequest::State {
    WebTransferRequest request;
    WebTransferCancel cancel;
    std::atomic<bool> done{false};
    std::atomic<float> progress{0.0f};
    long responseCode = 0;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), "GET", {}, {}));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body,
                                             std::string contentType) {
    return std::shared_ptr<WebRequest>(
        new WebRequest(std::move(url), "POST", std::move(body), std::move(contentType)));
}

WebRequest::WebRequest(std::string url, std::string method, std::string body,
                       std::string contentType)
    : state_(std::make_shared<State>()) {
    state_->request.address = std::move(url);
    state_->request.method = std::move(method);
    state_->request.body = std::move(body);
    state_->request.contentType = std::move(contentType);
}

WebRequest::~WebRequest() {
    Dispose();
}

const std::string& WebRequest::url() const {
    return state_->request.address;
}

void WebRequest::setTimeout(double seconds) {
    // The worker reads the request fields without a lock, so they must not change once its thread
    // has started.
    if (sent_) throw std::logic_error("WebRequest timeout set after sending: " + url());
    state_->request.timeoutSeconds = seconds > 0 ? seconds : 0;
}

double WebRequest::timeout() const {
    return state_->request.timeoutSeconds;
}

void WebRequest::SendWebRequest() {
    if (disposed_) throw std::logic_error("WebRequest sent after Dispose: " + url());
    if (sent_) throw std::logic_error("WebRequest sent twice: " + url());
    sent_ = true;
    // The lambda copies the shared pointer, which keeps the State reference given to Run valid
    // until the thread ends.
    worker_ = std::thread([state = state_] { Run(*state); });
}

bool WebRequest::IsDone() const {
    return disposed_ || state_->done.load(std::memory_order_acquire);
}

float WebRequest::Progress() const {
    return IsDone() ? 1.0f : state_->progress.load(std::memory_order_relaxed);
}

const WebRequest::State& WebRequest::Published() const {
    // Tested before `done` because IsDone also turns true after Dispose: a waiter released that
    // way gets an exception here, not the emptied results.
    if (disposed_) throw std::logic_error("WebRequest result read after Dispose: " + url());
    if (!state_->done.load(std::memory_order_acquire))
        throw std::logic_error("WebRequest result read before it is done: " + url());
    return *state_;
}

long WebRequest::responseCode() const {
    return Published().responseCode;
}

const std::vector<std::uint8_t>& WebRequest::bytes() const {
    return Published().bytes;
}

std::string WebRequest::text() const {
    const auto& data = Published().bytes;
    return std::string(data.begin(), data.end());
}

const std::string& WebRequest::error() const {
    return Published().error;
}

void WebRequest::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Cancelling must come before the join, which would otherwise last as long as the transfer. A
    // request never sent has no thread to join.
    state_->cancel.Cancel();
    if (worker_.joinable()) worker_.join();
    // The worker has ended, so nothing else touches the results.
    state_->bytes = {};
    state_->error = {};
}

void WebRequest::Run(State& state) {
    std::vector<std::uint8_t> bytes;
    auto sink = [&bytes](const char* data, std::size_t size) {
        bytes.insert(bytes.end(), data, data + size);
        return true;
    };
    auto progress = [&state](std::uint64_t received, std::uint64_t total) {
        // A total of 0 means the size is unknown, so progress is left alone and nothing is divided
        // by zero; 50 of 200 bytes gives 0.25.
        if (total > 0)
            state.progress.store(static_cast<float>(static_cast<double>(received) / total),
                                 std::memory_order_relaxed);
    };
    WebTransferResult result = RunWebTransfer(state.request, state.cancel, sink, progress);
    state.responseCode = result.responseCode;
    state.bytes = std::move(bytes);
    state.error = std::move(result.error);
    // A transfer error takes precedence over the status. A completed 404 arrives with an empty
    // error and becomes "HTTP error 404".
    if (state.error.empty() && state.responseCode >= 400)
        state.error = "HTTP error " + std::to_string(state.responseCode);
    // Must stay the last write: an owner that sees it set reads the other fields without a lock.
    state.done.store(true, std::memory_order_release);
}

}  // namespace zindle
