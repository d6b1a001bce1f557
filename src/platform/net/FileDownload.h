#pragma once
// A download of an address into a local file, on a thread of its own.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/base/AsyncOperation.h"

namespace zindle {

struct DownloadProgress {
    std::uint64_t bytesReceived = 0;
    /// Expected size in bytes; 0 while unknown.
    std::uint64_t totalBytes = 0;
    /// bytesReceived * 100 / totalBytes, rounded down; 0 while the size is unknown.
    int percentage = 0;
};

/// Downloads any address a WebRequest accepts into `target`. The body goes to a temporary file
/// beside the target (target + ".part") and is renamed onto the target only when the whole body
/// arrived with a status below 400, so a failed or cancelled download leaves the target as it
/// was and no temporary file behind. The target's folder must exist.
///
/// Callbacks run on the download's own thread, not the main thread: they must guard whatever
/// they share. The progress callback runs whenever more bytes arrive; the event that reports
/// every byte (percentage 100, bytesReceived == totalBytes) comes only on success, after the
/// file is in place, and sizes unknown until then are filled in. Then the completion callback
/// runs once with an empty error. On failure only the completion callback runs, with the
/// error; after Cancel nothing runs. Dropping the last reference cancels and waits for the
/// thread (unless that happens inside a callback, where the thread is left to finish alone).
class FileDownload : public AsyncOperation {
  public:
    using ProgressCallback = std::function<void(const DownloadProgress&)>;
    /// Receives an empty text on success, otherwise what went wrong.
    using CompletionCallback = std::function<void(const std::string& error)>;

    struct Options {
        ProgressCallback onProgress;
        CompletionCallback onComplete;
        /// Limit on the whole download in seconds; 0 means none.
        double timeoutSeconds = 0;
    };

    /// Starts downloading at once.
    static std::shared_ptr<FileDownload> Start(std::string address, std::filesystem::path target,
                                               Options options);
    /// Starts downloading at once, with no callbacks and no time limit.
    static std::shared_ptr<FileDownload> Start(std::string address, std::filesystem::path target);

    ~FileDownload() override;
    FileDownload(const FileDownload&) = delete;
    FileDownload& operator=(const FileDownload&) = delete;

    /// Stops the download; no callback starts and the target is not replaced after this returns
    /// (called from another thread, it waits for a callback that is running). The temporary
    /// file is removed by the thread, which is done shortly after. Any thread, also from inside
    /// a callback.
    void Cancel();

    /// True once the thread has finished its work: the file is in place or cleaned up, and
    /// the completion callback (if any is due) has returned.
    bool IsDone() const override;
    float Progress() const override;
    /// After IsDone: whether the file is in place.
    bool Succeeded() const;
    /// After IsDone: empty on success, otherwise what went wrong ("the request was cancelled"
    /// after Cancel).
    std::string Error() const;

    const std::string& Address() const { return address_; }
    const std::filesystem::path& Target() const { return target_; }

  private:
    struct State;
    FileDownload(std::string address, std::filesystem::path target);
    static void Run(State& state);

    std::string address_;
    std::filesystem::path target_;
    std::shared_ptr<State> state_;
    std::thread worker_;
};

}  // namespace zindle
