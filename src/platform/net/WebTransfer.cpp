/*
 * Carries out one blocking transfer on the calling thread, either by reading a local file in
 * chunks or by driving curl. RunWebTransfer picks the route from the address; both routes push the
 * body into the caller's sink, report through a shared ProgressFilter and describe problems in the
 * returned result. Cancellation comes from another thread through WebTransferCancel: both routes
 * check its flag, and the curl route also installs a waker that interrupts its wait.
 */
#include "platform/net/WebTransfer.h"

#include <curl/curl.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/net/WebAddress.h"

namespace zindle {

void WebTransferCancel::Cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    // The waker runs with the mutex held, so SetWaker cannot return while an old waker is still
    // running. For the same reason a waker must not call back into this object, as the mutex is
    // not recursive.
    if (waker_) waker_();
}

bool WebTransferCancel::IsCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

void WebTransferCancel::SetWaker(std::function<void()> waker) {
    std::lock_guard lock(mutex_);
    waker_ = std::move(waker);
}

namespace {

constexpr const char* kCancelled = "the request was cancelled";

/// Reports progress only when it moves, since curl calls back many times a second regardless.
class ProgressFilter {
  public:
    explicit ProgressFilter(const WebTransferProgress& progress) : progress_(progress) {}
    void Report(std::uint64_t received, std::uint64_t total) {
        // Both counters start at 0, so a first report of 0 of 0 is dropped, while 0 of 500 goes
        // through because the total changed.
        if (!progress_ || (received == received_ && total == total_)) return;
        received_ = received;
        total_ = total;
        progress_(received, total);
    }

  private:
    // Held by reference, so the callback passed in must outlive the filter.
    const WebTransferProgress& progress_;
    std::uint64_t received_ = 0;
    std::uint64_t total_ = 0;
};

WebTransferResult ReadFile(const WebTransferRequest& request, const std::filesystem::path& path,
                           WebTransferCancel& cancel, const WebTransferSink& sink,
                           ProgressFilter& progress) {
    WebTransferResult result;
    if (request.method != "GET") {
        result.error = "only GET can read a file address: " + request.address;
        return result;
    }
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing. Folders and
    // other non-regular files end here too.
    if (!std::filesystem::is_regular_file(path, ec)) {
        result.error = "file not found: " + path.string();
        return result;
    }
    std::uint64_t total = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = "cannot open file: " + path.string();
        return result;
    }
    std::vector<char> chunk(64 * 1024);
    std::uint64_t received = 0;
    // A short last read sets the stream's end and fail flags but still delivers its bytes, and the
    // loop then stops. A file of 100,000 bytes comes as 65,536 and then 34,464; one of exactly
    // 65,536 needs a second, empty read, which breaks out below.
    while (in) {
        if (cancel.IsCancelled()) {
            result.cancelled = true;
            result.error = kCancelled;
            return result;
        }
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        auto count = static_cast<std::size_t>(in.gcount());
        if (count == 0) break;
        if (!sink(chunk.data(), count)) {
            result.error = "the received data could not be stored";
            return result;
        }
        received += count;
        // The file may grow while it is read, so the reported total is raised to at least the
        // bytes received and the ratio never exceeds 1.
        progress.Report(received, total > received ? total : received);
    }
    // Reaching the end of the file also sets failbit, so only badbit tells a real read error from
    // a normal finish.
    if (in.bad()) result.error = "cannot read file: " + path.string();
    return result;
}

void InitCurlOnce() {
    // Transfers can start on several workers at once; call_once makes the others wait until the
    // initialisation has finished.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlContext {
    const WebTransferSink* sink;
    ProgressFilter* progress;
    WebTransferCancel* cancel;
    bool sinkFailed = false;
};

// Returning fewer bytes than curl offered makes it abort the transfer. The flag lets FetchHttp
// report a sink failure rather than curl's own write error text.
size_t OnCurlWrite(char* data, size_t size, size_t count, void* user) {
    auto* context = static_cast<CurlContext*>(user);
    if ((*context->sink)(data, size * count)) return size * count;
    context->sinkFailed = true;
    return 0;
}

int OnCurlProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* context = static_cast<CurlContext*>(user);
    // A nonzero return makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK, which FetchHttp
    // treats as a cancellation.
    if (context->cancel->IsCancelled()) return 1;
    context->progress->Report(static_cast<std::uint64_t>(now),
                              static_cast<std::uint64_t>(total > 0 ? total : 0));
    return 0;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

/// Waits for the one transfer on a multi handle; the multi handle exists so that Cancel can wake
/// the wait instead of the thread sitting in a blocking call until a timeout.
CURLcode PerformCancellable(CURLM* multi, CURL* easy, WebTransferCancel& cancel, bool& cancelled) {
    curl_multi_add_handle(multi, easy);
    // Installed before the first check of the flag, so no Cancel is missed: an earlier one is seen
    // by that check, and a later one wakes the poll. A wakeup sent between the check and the poll
    // is remembered by curl and ends the next poll at once.
    cancel.SetWaker([multi] { curl_multi_wakeup(multi); });
    CURLcode code = CURLE_OK;
    bool finished = false;
    while (!finished) {
        if (cancel.IsCancelled()) {
            cancelled = true;
            break;
        }
        int running = 0;
        CURLMcode status = curl_multi_perform(multi, &running);
        if (status != CURLM_OK) {
            // The caller understands only easy-handle codes, so a failure of the multi handle is
            // turned into a general one.
            code = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                code = message->data.result;
                finished = true;
            }
        }
        // Returns early on network activity, a curl timer or a wakeup; 1000 ms is only the upper
        // bound for one wait.
        if (!finished) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // The waker holds the raw multi handle, so it must be cleared before FetchHttp destroys that
    // handle. Once this returns, a late Cancel only sets the flag.
    cancel.SetWaker(nullptr);
    curl_multi_remove_handle(multi, easy);
    return code;
}

WebTransferResult FetchHttp(const WebTransferRequest& request, WebTransferCancel& cancel,
                            const WebTransferSink& sink, ProgressFilter& progress) {
    InitCurlOnce();
    WebTransferResult result;
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        result.error = "cannot start a web request";
        return result;
    }
    CurlContext context{&sink, &progress, &cancel};
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.address.c_str());
    // Keeps curl from using signals for its timeouts, which do not suit a process with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnCurlWrite);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &context);
    // Curl leaves progress callbacks off by default; without this, OnCurlProgress would not run.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnCurlProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &context);
    if (request.timeoutSeconds > 0) {
        // Seconds become whole milliseconds, rounded to the nearest: 0.25 gives 250.
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                         static_cast<long>(request.timeoutSeconds * 1000.0 + 0.5));
    }
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    if (request.method == "POST") {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
        // Curl does not copy this buffer, so the request must stay alive and unchanged during the
        // transfer. The explicit size above lets a body containing zero bytes go out whole.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        if (!request.contentType.empty()) {
            std::string header = "Content-Type: " + request.contentType;
            // The list keeps its own copy of the text, so `header` may go out of scope, but the
            // list itself must last until the transfer ends.
            headers.reset(curl_slist_append(nullptr, header.c_str()));
            curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
        }
    } else if (request.method != "GET") {
        result.error = "unsupported request method: " + request.method;
        return result;
    }

    bool cancelled = false;
    CURLcode code = PerformCancellable(multi.get(), handle, cancel, cancelled);
    // Cancellation shows up either in the loop's own check or through the progress callback. Both
    // give the same result, with the status left at 0.
    if (cancelled || code == CURLE_ABORTED_BY_CALLBACK) {
        result.cancelled = true;
        result.error = kCancelled;
        return result;
    }
    if (code == CURLE_OK) {
        // CURLE_OK means the exchange completed, so a 404 also lands here with an empty error;
        // judging the status is left to the caller.
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.responseCode);
        return result;
    }
    if (context.sinkFailed) {
        result.error = "the received data could not be stored";
    } else {
        // Curl fills the buffer with a detailed message for many failures but not all, so the
        // generic text for the code is the fallback.
        result.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    }
    // A response that broke off part-way still says which status it had.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &result.responseCode);
    return result;
}

}  // namespace

WebTransferResult RunWebTransfer(const WebTransferRequest& request, WebTransferCancel& cancel,
                                 const WebTransferSink& sink, const WebTransferProgress& progress) {
    ProgressFilter filter(progress);
    // A cancellation made before the start ends here, before any file or network access.
    if (cancel.IsCancelled()) return {0, kCancelled, true};
    if (auto path = LocalPathOfAddress(request.address))
        return ReadFile(request, *path, cancel, sink, filter);
    if (IsHttpAddress(request.address)) return FetchHttp(request, cancel, sink, filter);
    return {0, "unsupported address: " + request.address, false};
}

}  // namespace zindle
