/*
 * Runs a queue of delivery tasks on one worker thread and passes their results to a callback and
 * to the facade. AddEvent queues an event, Run takes it out and RunTask picks the action; a
 * download then continues on its own thread and reports through OnSyncEvent. Two locks divide the
 * state: m_lockObject covers the queue and is held while a task runs, stateLock_ covers the
 * callback and the download's state. Where both are needed, m_lockObject is taken first.
 */
#include "delivery/ThreadManager.h"

#include <cstdio>
#include <filesystem>

#include "core/Util.h"
#include "platform/base/Log.h"
#include "platform/base/SafeCall.h"
#include "platform/net/FileDownload.h"

namespace tovrin {

std::mutex ThreadManager::m_lockObject;
std::deque<ThreadEvent> ThreadManager::events;

namespace {
constexpr const char* kUpdateDownload = "UpdateDownload";
constexpr const char* kUpdateExtract = "UpdateExtract";
constexpr const char* kUpdateProgress = "UpdateProgress";
/// Downloads write only into the data folder, as the update's listed paths do: the target,
/// taken as written (no link is followed), lies below it.
bool IsInsideDataFolder(const std::string& target) {
    const std::filesystem::path folder = std::filesystem::path(Util::DataPath()).lexically_normal();
    // Normalising resolves ".." in the text before the comparison: with the folder /data/app, the
    // target /data/app/../x becomes /data/x, whose relative path ../x is refused below.
    const std::filesystem::path file = std::filesystem::path(target).lexically_normal();
    if (!file.is_absolute() || !file.has_filename()) return false;
    const std::filesystem::path inside = file.lexically_relative(folder);
    // An empty result means no relative path exists between the two, and "." means the target is
    // the folder itself.
    return !inside.empty() && *inside.begin() != ".." && inside != ".";
}

}  // namespace

ThreadManager::ThreadManager() : m_SyncEvent([this](const NotiData& data) { OnSyncEvent(data); }) {}

ThreadManager::~ThreadManager() {
    StopWorker();
}

void ThreadManager::Start() {
    // A second call while the worker exists does nothing; after StopWorker has joined it, a new
    // one can be started.
    if (thread.joinable()) return;
    stopping_ = false;
    thread = std::thread([this] { Run(); });
}

void ThreadManager::OnDestroy() {
    StopWorker();
}

void ThreadManager::StopWorker() {
    {
        std::lock_guard lock(m_lockObject);
        // Set under the queue's lock so the worker cannot test its wait condition, miss the change
        // and then sleep through the notification.
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread.joinable()) thread.join();
    // Comes after the join, when the worker can no longer start another download behind the
    // cancellation.
    CancelDownload();
}

void ThreadManager::AddEvent(const ThreadEvent& ev, Callback func) {
    // A refused event leaves the callback slot untouched and produces no report, only the log
    // line. Events with fewer than two parameters pass here and make OnDownloadFile throw.
    if (ev.Key == kUpdateDownload && ev.evParams.size() >= 2 &&
        !IsInsideDataFolder(ev.evParams[1])) {
        zindle::Log::Error("skipping a download target that leaves its folder: " + ev.evParams[1]);
        return;
    }
    {
        std::lock_guard lock(m_lockObject);
        {
            std::lock_guard state(stateLock_);
            // The single slot also serves events queued earlier, so their later reports go to the
            // newest callback.
            this->func = std::move(func);
        }
        events.push_back(ev);
    }
    wake_.notify_all();
}

void ThreadManager::Run() {
    std::unique_lock lock(m_lockObject);
    while (!stopping_) {
        wake_.wait(lock, [this] { return stopping_ || !events.empty(); });
        if (stopping_) break;
        ThreadEvent ev = std::move(events.front());
        events.pop_front();
        // An exception leaving the thread function would terminate the process; caught here, it
        // costs only this one task.
        try {
            RunTask(ev);
        } catch (...) {
            zindle::LogFailureOf("", std::current_exception());
        }
    }
}

void ThreadManager::RunTask(const ThreadEvent& ev) {
    if (ev.Key == kUpdateExtract) {
        zindle::Log::Warning("Thread evParams: >>" + std::to_string(ev.evParams.size()));
        // No extraction happens here: the event is answered at once with a download notice that
        // carries no file. Keys other than the two tested are dropped silently.
        m_SyncEvent(NotiData(kUpdateDownload, std::nullopt));
    } else if (ev.Key == kUpdateDownload) {
        OnDownloadFile(ev);
    }
}

void ThreadManager::OnDownloadFile(const ThreadEvent& ev) {
    if (ev.evParams.size() < 2)
        throw std::invalid_argument("UpdateDownload needs an address and a file");
    const std::string address = ev.evParams[0];
    std::string file;
    {
        std::lock_guard state(stateLock_);
        currDownFile = ev.evParams[1];
        file = currDownFile;
        // A stopwatch still running keeps its start, so the speed is then measured from the
        // earlier download's beginning.
        if (!swRunning_) {
            swStart_ = std::chrono::steady_clock::now();
            swRunning_ = true;
        }
        status_ = DownloadStatus{};
        status_.file = file;
    }
    zindle::FileDownload::Options options;
    options.timeoutSeconds = downloadTimeoutSeconds;
    options.onProgress = [this, file](const zindle::DownloadProgress& progress) {
        double seconds = 0;
        bool finished = false;
        {
            std::lock_guard state(stateLock_);
            // A replaced download can still report until it is released, so its bytes must not
            // land in the new file's status.
            if (status_.file == file) status_.bytesReceived = progress.bytesReceived;
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - swStart_).count();
            finished = progress.percentage == 100 && progress.bytesReceived == progress.totalBytes;
            if (finished) swRunning_ = false;
        }
        char speed[64];
        const double kb = static_cast<double>(progress.bytesReceived) / 1024.0;
        // For example, 512000 bytes are 500 kb, which after 2 seconds gives "250.00 kb/s"; with no
        // time elapsed it shows 0.00 instead of dividing by zero.
        std::snprintf(speed, sizeof speed, "%.2f kb/s", seconds > 0 ? kb / seconds : 0.0);
        // Sent after stateLock_ is released, because OnSyncEvent takes that same non-recursive
        // lock.
        m_SyncEvent(NotiData(kUpdateProgress, std::string(speed)));
        if (finished) m_SyncEvent(NotiData(kUpdateDownload, file));
    };
    options.onComplete = [this, file](const std::string& error) {
        // Only a failure is recorded here, and it raises no event: callers learn of it from
        // CurrentDownload.
        if (error.empty()) return;
        std::lock_guard state(stateLock_);
        swRunning_ = false;
        if (status_.file == file) {
            status_.failed = true;
            status_.error = error;
        }
    };
    auto download = zindle::FileDownload::Start(address, file, std::move(options));
    std::shared_ptr<zindle::FileDownload> previous;
    {
        std::lock_guard state(stateLock_);
        previous = std::exchange(download_, std::move(download));
    }
    // The previous download goes outside the lock: dropping it waits for its thread, whose
    // callbacks take the lock.
    previous.reset();
}

ThreadManager::DownloadStatus ThreadManager::CurrentDownload() const {
    std::lock_guard state(stateLock_);
    return status_;
}

void ThreadManager::CancelDownload() {
    // Under the queue's lock no download is being started: a queued one is dropped before it
    // starts, a started one is the running one. Then the running one is stopped and its thread
    // waited for, so nothing it writes appears after this returns.
    std::lock_guard queue(m_lockObject);
    std::erase_if(events, [](const ThreadEvent& ev) { return ev.Key == kUpdateDownload; });
    std::shared_ptr<zindle::FileDownload> download;
    {
        std::lock_guard state(stateLock_);
        // Moving the pointer out leaves download_ null, so a repeated cancel finds nothing to
        // stop.
        download = std::move(download_);
        swRunning_ = false;
    }
    // Outside the state lock: cancelling waits for a callback that may be taking it.
    if (download) download->Cancel();
    download.reset();
}

// The callback must not call AddEvent or CancelDownload: the queue's lock is already held when an
// extract event is answered, and may be held by a thread waiting for this download to end.
void ThreadManager::OnSyncEvent(const NotiData& data) {
    Callback callback;
    {
        std::lock_guard state(stateLock_);
        // Copied so that it runs without the lock, which lets it call CurrentDownload, and so that
        // AddEvent may replace the slot meanwhile.
        callback = func;
    }
    if (callback) callback(data);
    // Not the cached facade(): this runs on the download thread.
    AppFacade::Instance().SendMessageCommand(data.evName, data.evParam);
}

}  // namespace tovrin
