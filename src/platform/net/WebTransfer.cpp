#include "platform/net/WebTransfer.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/SharedLibrary.h"
#include "platform/net/WebAddress.h"
#include "platform/net/internal/CurlLibrary.h"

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
    const CurlLibrary* curl;
    void operator()(CURL* easy) const { curl->easyCleanup(easy); }
};
struct MultiDeleter {
    const CurlLibrary* curl;
    void operator()(CURLM* multi) const { curl->multiCleanup(multi); }
};
struct HeaderListDeleter {
    const CurlLibrary* curl;
    void operator()(curl_slist* list) const { curl->slistFreeAll(list); }
};

/// Waits for the one transfer on a multi handle; the multi handle exists so that Cancel can wake
/// the wait instead of the thread sitting in a blocking call until a timeout.
CURLcode PerformCancellable(const CurlLibrary& curl, CURLM* multi, CURL* easy,
                            WebTransferCancel& cancel, bool& cancelled) {
    curl.multiAddHandle(multi, easy);
    cancel.SetWaker([&curl, multi] { curl.multiWakeup(multi); });
    CURLcode code = CURLE_OK;
    bool finished = false;
    while (!finished) {
        if (cancel.IsCancelled()) {
            cancelled = true;
            break;
        }
        int running = 0;
        CURLMcode status = curl.multiPerform(multi, &running);
        if (status != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl.multiInfoRead(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                code = message->data.result;
                finished = true;
            }
        }
        if (!finished) curl.multiPoll(multi, nullptr, 0, 1000, nullptr);
    }
    cancel.SetWaker(nullptr);
    curl.multiRemoveHandle(multi, easy);
    return code;
}

WebTransferResult FetchHttp(const WebTransferRequest& request, WebTransferCancel& cancel,
                            const WebTransferSink& sink, ProgressFilter& progress) {
    WebTransferResult result;
    const CurlLibrary* loaded = nullptr;
    try {
        loaded = &LoadedCurl();
    } catch (const SharedLibraryError& error) {
        result.error = error.what();
        return result;
    }
    const CurlLibrary& curl = *loaded;
    std::unique_ptr<CURL, EasyDeleter> easy(curl.easyInit(), EasyDeleter{&curl});
    std::unique_ptr<CURLM, MultiDeleter> multi(curl.multiInit(), MultiDeleter{&curl});
    if (!easy || !multi) {
        result.error = "cannot start a web request";
        return result;
    }
    CurlContext context{&sink, &progress, &cancel};
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* handle = easy.get();
    curl.easySetopt(handle, CURLOPT_URL, request.address.c_str());
    curl.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easySetopt(handle, CURLOPT_ACCEPT_ENCODING, "");
    curl.easySetopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl.easySetopt(handle, CURLOPT_WRITEFUNCTION, OnCurlWrite);
    curl.easySetopt(handle, CURLOPT_WRITEDATA, &context);
    curl.easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl.easySetopt(handle, CURLOPT_XFERINFOFUNCTION, OnCurlProgress);
    curl.easySetopt(handle, CURLOPT_XFERINFODATA, &context);
    if (request.timeoutSeconds > 0) {
        curl.easySetopt(handle, CURLOPT_TIMEOUT_MS,
                        static_cast<long>(request.timeoutSeconds * 1000.0 + 0.5));
    }
    std::unique_ptr<curl_slist, HeaderListDeleter> headers(nullptr, HeaderListDeleter{&curl});
    if (request.method == "POST") {
        curl.easySetopt(handle, CURLOPT_POST, 1L);
        curl.easySetopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                        static_cast<curl_off_t>(request.body.size()));
        curl.easySetopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        if (!request.contentType.empty()) {
            std::string header = "Content-Type: " + request.contentType;
            headers.reset(curl.slistAppend(nullptr, header.c_str()));
            curl.easySetopt(handle, CURLOPT_HTTPHEADER, headers.get());
        }
    } else if (request.method != "GET") {
        result.error = "unsupported request method: " + request.method;
        return result;
    }

    bool cancelled = false;
    CURLcode code = PerformCancellable(curl, multi.get(), handle, cancel, cancelled);
    if (cancelled || code == CURLE_ABORTED_BY_CALLBACK) {
        result.cancelled = true;
        result.error = kCancelled;
        return result;
    }
    if (code == CURLE_OK) {
        curl.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &result.responseCode);
        return result;
    }
    if (context.sinkFailed) {
        result.error = "the received data could not be stored";
    } else {
        result.error = errorText[0] != '\0' ? errorText : curl.easyStrerror(code);
    }
    // A response that broke off part-way still says which status it had.
    curl.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &result.responseCode);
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
