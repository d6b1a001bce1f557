#include "platform/net/FileDownload.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/base/Log.h"
#include "platform/base/SafeCall.h"
#include "platform/net/WebTransfer.h"

namespace zindle {

/// Shared by the owner and the thread; the thread keeps it alive, so the owner may go at any
/// time. `error` and `succeeded` are written before `done` is set and read only after.
struct FileDownload::State {
    WebTransferRequest request;
    std::filesystem::path target;
    Options options;
    WebTransferCancel transfer;
    // Held while a callback runs, so Cancel from another thread can wait it out.
    std::mutex callbackMutex;
    std::atomic<bool> cancelled{false};
    std::atomic<std::thread::id> workerId{};
    std::atomic<bool> done{false};
    std::atomic<float> progress{0.0f};
    std::string error;
    bool succeeded = false;

    template <class Fn>
    void Notify(Fn&& fn) {
        std::lock_guard lock(callbackMutex);
        if (cancelled.load()) return;
        // An exception cannot be allowed to leave the thread; report it and go on.
        try {
            fn();
        } catch (...) {
            LogFailureOf("download callback failed for " + request.address + ": ",
                         std::current_exception());
        }
    }
};

namespace {

DownloadProgress MakeProgress(std::uint64_t received, std::uint64_t total) {
    int percentage = 0;
    if (total > 0)
        percentage = static_cast<int>(std::min<std::uint64_t>(received * 100 / total, 100));
    return {received, total, percentage};
}

}  // namespace

std::shared_ptr<FileDownload> FileDownload::Start(std::string address, std::filesystem::path target,
                                                  Options options) {
    std::shared_ptr<FileDownload> download(new FileDownload(std::move(address), std::move(target)));
    State& state = *download->state_;
    state.request.address = download->address_;
    state.request.timeoutSeconds = options.timeoutSeconds > 0 ? options.timeoutSeconds : 0;
    state.target = download->target_;
    state.options = std::move(options);
    download->worker_ = std::thread([state = download->state_] { Run(*state); });
    return download;
}

std::shared_ptr<FileDownload> FileDownload::Start(std::string address,
                                                  std::filesystem::path target) {
    return Start(std::move(address), std::move(target), Options{});
}

FileDownload::FileDownload(std::string address, std::filesystem::path target)
    : address_(std::move(address)), target_(std::move(target)), state_(std::make_shared<State>()) {}

FileDownload::~FileDownload() {
    Cancel();
    if (!worker_.joinable()) return;
    // Dropped from inside one of its own callbacks: the thread cannot wait for itself, and it
    // touches only the shared state from here on.
    if (worker_.get_id() == std::this_thread::get_id()) {
        worker_.detach();
    } else {
        worker_.join();
    }
}

void FileDownload::Cancel() {
    State& state = *state_;
    if (state.workerId.load() == std::this_thread::get_id()) {
        // Inside a callback: the lock is already held by this thread.
        state.cancelled.store(true);
    } else {
        std::lock_guard lock(state.callbackMutex);
        state.cancelled.store(true);
    }
    state.transfer.Cancel();
}

bool FileDownload::IsDone() const {
    return state_->done.load(std::memory_order_acquire);
}

float FileDownload::Progress() const {
    return IsDone() ? 1.0f : state_->progress.load(std::memory_order_relaxed);
}

bool FileDownload::Succeeded() const {
    if (!IsDone())
        throw std::logic_error("FileDownload result read before it is done: " + address_);
    return state_->succeeded;
}

std::string FileDownload::Error() const {
    if (!IsDone())
        throw std::logic_error("FileDownload result read before it is done: " + address_);
    return state_->error;
}

void FileDownload::Run(State& state) {
    state.workerId.store(std::this_thread::get_id());
    std::filesystem::path temp = state.target;
    temp += ".part";

    std::string error;
    std::uint64_t written = 0;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot write the file " + temp.string();
        } else {
            std::string writeError;
            auto sink = [&](const char* data, std::size_t size) {
                out.write(data, static_cast<std::streamsize>(size));
                if (!out) {
                    writeError = "cannot write the file " + temp.string();
                    return false;
                }
                written += size;
                return true;
            };
            auto progress = [&state](std::uint64_t received, std::uint64_t total) {
                if (total > 0)
                    state.progress.store(static_cast<float>(static_cast<double>(received) / total),
                                         std::memory_order_relaxed);
                // The event for the last byte waits until the file is in place (below), so
                // whoever treats it as completion finds the file there.
                if (total > 0 && received >= total) return;
                DownloadProgress event = MakeProgress(received, total);
                state.Notify([&] {
                    if (state.options.onProgress) state.options.onProgress(event);
                });
            };
            WebTransferResult result =
                RunWebTransfer(state.request, state.transfer, sink, progress);
            out.close();
            if (!writeError.empty()) {
                error = writeError;
            } else if (!result.error.empty()) {
                error = result.error;
            } else if (!out) {
                error = "cannot write the file " + temp.string();
            } else if (result.responseCode >= 400) {
                error = "HTTP error " + std::to_string(result.responseCode);
            }
        }
    }
    if (error.empty()) {
        // Cancel sets its flag under the callback lock, so testing it and renaming under that
        // lock is one step to Cancel: once Cancel returns the target is never replaced. A
        // cancel that comes after the last byte still keeps the target as it was.
        std::lock_guard lock(state.callbackMutex);
        if (state.cancelled.load()) {
            error = "the request was cancelled";
        } else {
            std::error_code ec;
            std::filesystem::rename(temp, state.target, ec);
            if (ec)
                error =
                    "cannot move the download to " + state.target.string() + ": " + ec.message();
        }
    }
    if (!error.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
    } else {
        DownloadProgress event{written, written, 100};
        state.Notify([&] {
            if (state.options.onProgress) state.options.onProgress(event);
        });
    }
    state.error = error;
    state.succeeded = error.empty();
    state.Notify([&] {
        if (state.options.onComplete) state.options.onComplete(error);
    });
    state.done.store(true, std::memory_order_release);
}

}  // namespace zindle
