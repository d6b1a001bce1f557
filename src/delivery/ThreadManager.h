#pragma once
// The worker thread of the delivery: it takes tasks from a queue and starts file downloads,
// which report progress and completion from a thread of their own.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/Base.h"
#include "core/NotiData.h"

namespace zindle {
class FileDownload;
}

namespace tovrin {

class ThreadManager : public Manager {
  public:
    using Callback = std::function<void(const NotiData&)>;

    ThreadManager();
    ~ThreadManager() override;

    std::string TypeName() const override { return "ThreadManager"; }

    /// Under the lock: keeps `func` as the completion callback (one slot) and queues `ev`.
    void AddEvent(const ThreadEvent& ev, Callback func);

    /// What the running (or last) download has done so far. Any thread.
    struct DownloadStatus {
        std::string file;
        std::uint64_t bytesReceived = 0;
        /// Set when the download ended without its file; `error` says why.
        bool failed = false;
        std::string error;
    };
    DownloadStatus CurrentDownload() const;
    /// Stops the running download and drops the queued ones: no further report comes from them
    /// and no file of theirs appears after this returns (a file already in place is the
    /// caller's to remove). Main thread.
    void CancelDownload();

    /// Limit on each download from start to end in seconds, 0 for none.
    double downloadTimeoutSeconds = 0;

    static std::mutex m_lockObject;
    static std::deque<ThreadEvent> events;

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void Run();
    void RunTask(const ThreadEvent& ev);
    void OnDownloadFile(const ThreadEvent& ev);
    void OnSyncEvent(const NotiData& data);
    void StopWorker();

    std::thread thread;
    std::atomic<bool> stopping_{false};
    /// Wakes the worker for a new event or the stop; it sleeps otherwise.
    std::condition_variable wake_;
    Callback func;
    Callback m_SyncEvent;
    std::string currDownFile;
    /// The stopwatch of the running download.
    std::chrono::steady_clock::time_point swStart_;
    bool swRunning_ = false;
    /// Guards func, the download, its status and the stopwatch: the worker, the download's
    /// thread and the main thread all reach them.
    mutable std::mutex stateLock_;
    std::shared_ptr<zindle::FileDownload> download_;
    DownloadStatus status_;
};

}  // namespace tovrin
