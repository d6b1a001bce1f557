// The boot manager's remote operations: the version check with its fallback, and the content
// update that brings the data folder up to the content server's list.

#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/AppConst.h"
#include "core/NotiConst.h"
#include "core/Util.h"
#include "delivery/DeliverySettings.h"
#include "delivery/FileListText.h"
#include "delivery/GameManager.h"
#include "delivery/ThreadManager.h"
#include "delivery/UpdateListSignature.h"
#include "platform/base/BoundedJson.h"
#include "platform/base/Digest.h"
#include "platform/base/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/WebRequest.h"
#include "platform/scene/Engine.h"
#include "platform/system/Application.h"
#include "platform/system/SystemUrlHandler.h"
#include "ui/LoadingComponent.h"

namespace tovrin {

namespace fs = std::filesystem;
using zindle::Log;

namespace {

constexpr int kVersionGameId = 1002;
// Limits only the wait for an answer. A reply that decides the boot sooner sets IsExcUnpacking,
// and the fallback then does nothing.
constexpr double kVersionFallbackSeconds = 10;
constexpr const char* kUpdateFailed = "更新失败!>";

zindle::Application& TheEngineApplication() {
    return zindle::Application::Of(zindle::Engine::Current());
}

// Cuts ASCII whitespace from both ends and keeps what is inside: for " a/b\r", begin is 1 and end
// is 3, so 3 characters, "a/b", remain. Empty or all-blank text gives "".
std::string Trim(std::string_view text) {
    const auto begin = text.find_first_not_of(" \t\r\n\f\v");
    if (begin == std::string_view::npos) return "";
    const auto end = text.find_last_not_of(" \t\r\n\f\v");
    return std::string(text.substr(begin, end - begin + 1));
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, so each char passes through
    // unsigned char first.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Turns an escaped address such as "a\/b" into "a/b".
std::string WithoutBackslashes(std::string text) {
    std::erase(text, '\\');
    return text;
}

/// The list's cache stamp: year, minutes, day, hour on the 12-hour clock, minutes, seconds.
std::string UpdateStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Hours 0 and 12 both become 12; hour 15 becomes 3.
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900,
                  local.tm_min, local.tm_mday, hour12, local.tm_min, local.tm_sec);
    return stamp;
}

/// Writes beside the target, then renames over it, so the target is never half-written.
bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the rename below moves the
        // file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    return !error;
}

/// Whether the local file exists with the listed digest (compared exactly, as listed). A file
/// that cannot be looked at or read sets `error` (a listed name too long for the file system,
/// a folder where the file should be, no permission).
bool LocalFileMatches(const std::string& local, const std::string& digest, std::string& error) {
    std::error_code status;
    const bool exists = fs::exists(local, status);
    if (status) {
        error = status.message();
        return false;
    }
    if (!exists) return false;
    const auto actual = zindle::Md5FileHex(local);
    if (!actual) {
        error = "the file cannot be read";
        return false;
    }
    return digest == *actual;
}

/// The status as the first member's JSON string; 0 when it is missing, not a string or not a
/// number.
int StatusOf(const nlohmann::ordered_json& reply) {
    // Takes the status by position, not by name, which needs ordered_json: it keeps the members in
    // the order of the text.
    if (reply.empty() || !reply.begin()->is_string()) return 0;
    const std::string text = reply.begin()->get<std::string>();
    try {
        size_t used = 0;
        const int status = std::stoi(text, &used);
        // std::stoi stops at the first character that is not a digit, so "200x" uses 3 of 4
        // characters and counts as 0, while "200" gives 200. Text without a number, or one too
        // large for int, throws and also ends as 0.
        return used == text.size() ? status : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

/// The reply's update type; anything but a number in int's range (1e300, a text) is no known
/// type, 0.
int UpdateTypeOf(const nlohmann::ordered_json& value) {
    if (!value.is_number()) return 0;
    const double number = value.get<double>();
    if (!(number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(number);
}

}  // namespace

void GameManager::ContinueWithDataFolder() {
    if (DeliverySettings::versionCheck) {
        ExcCheckVersion();
    } else {
        ContinueAfterVersionCheck();
    }
}

void GameManager::ContinueAfterVersionCheck() {
    if (AppConst::UpdateMode) {
        // The fallback routine of the version check must not outlive its decision.
        StopAllRoutines();
        StartRoutine(OnUpdateResource());
    } else {
        OnResourceInited();
    }
}

void GameManager::CheckVersion() {
    if (loadingComponent) loadingComponent->SetProgress("Check Version...");
    int version = GetTovrinVersion();
    // GetTovrinVersion answers 0 when there are no usable extracted scripts; the built-in
    // gameVersion is sent instead.
    if (version == 0) version = gameVersion;
    const bool android = TheEngineApplication().platform() == zindle::RuntimePlatform::Android;
    const std::string url =
        AppConst::VersionUrl() + "game_id=" + std::to_string(kVersionGameId) +
        "&version_code=" + std::to_string(version) + "&platform=" + (android ? "2" : "1") +
        "&key=" + DeliverySettings::clientKey + "&cid=" + DeliverySettings::clientId +
        "&time=" + DeliverySettings::requestTime;
    auto& engine = zindle::Engine::Current();
    if (!engine.HasService<zindle::HttpClient>()) {
        Log::Error("GameManager: no HTTP client is installed for the version check");
        // Returning without a request does not block the boot: ExcCheckVersion still starts the
        // fallback, which continues it.
        return;
    }
    // The reply arrives later, so the callback holds a handle and tests it; a reply that finds the
    // manager gone is dropped.
    zindle::Handle<GameManager> self = zindle::Handle<GameManager>::FromRaw(this);
    engine.Service<zindle::HttpClient>().Get(url, [self](const zindle::HttpResponse& response) {
        if (self) self->OnVersionReply(response);
    });
}

void GameManager::OnVersionReply(const zindle::HttpResponse& response) {
    if (IsExcUnpacking) return;
    if (response.statusCode == 0) {
        IsExcUnpacking = true;
        ContinueAfterVersionCheck();
        return;
    }
    const auto reply = zindle::ParseBoundedJson<nlohmann::ordered_json>(response.body);
    const bool isObject = !reply.is_discarded() && reply.is_object();
    const int status = isObject ? StatusOf(reply) : 0;
    if (isObject && reply.size() >= 2 && std::next(reply.begin())->is_string())
        Log::Line(std::next(reply.begin())->get<std::string>());
    if (status != 200) {
        IsExcUnpacking = true;
        ContinueAfterVersionCheck();
        return;
    }
    const auto data = reply.find("data");
    int type = 0;
    if (data != reply.end() && data->is_object()) {
        const auto found = data->find("update_type");
        if (found != data->end()) type = UpdateTypeOf(*found);
    }
    if (type == 9000 || type == 9002) {
        IsExcUnpacking = true;
        ContinueAfterVersionCheck();
    } else if (type == 9001) {
        const auto address = data->find("update_url");
        if (address != data->end() && address->is_string()) {
            zindle::SystemUrlHandler::Open(TheEngineApplication(),
                                           WithoutBackslashes(address->get<std::string>()));
        }
        // The boot waits for the fallback.
    }
}

void GameManager::ExcCheckVersion() {
    CheckVersion();
    StartRoutine(VersionFallback());
}

zindle::Routine GameManager::VersionFallback() {
    co_await zindle::WaitForSeconds(kVersionFallbackSeconds);
    // Tested after the wait, because a reply may have continued the boot in the meantime.
    if (!IsExcUnpacking) ExcOnResourceInited();
}

void GameManager::ExcOnResourceInited() {
    // Set before continuing, so that a late reply finds the decision taken.
    IsExcUnpacking = true;
    ContinueAfterVersionCheck();
}

void GameManager::BeginDownload(const std::string& url, const std::string& file) {
    auto threads = ThreadManager();
    // Nothing is queued and no report will come; OnUpdateResource tests for the missing manager
    // itself and ends the update as failed.
    if (!threads) {
        Log::Error("GameManager: no thread manager for the download of " + file);
        return;
    }
    ThreadEvent ev;
    ev.Key = NotiConst::UPDATE_DOWNLOAD;
    // ThreadManager reads these by position: the address first, then the file to write. The same
    // file string comes back in the report and is what IsDownOK looks for, so it must match
    // exactly.
    ev.evParams = {url, file};
    // The report arrives on the download's thread, which may outlive this manager: the guard
    // tells it whether the manager is still there, and keeps it there while the report runs.
    auto guard = downloadGuard_;
    threads->AddEvent(ev, [guard, this](const NotiData& data) {
        std::lock_guard lock(guard->mutex);
        if (guard->alive) OnThreadCompleted(data);
    });
}

GameManager::~GameManager() {
    // Waits for a report that is running under the guard; reports that come later see alive as
    // false and leave the destroyed manager alone.
    std::lock_guard lock(downloadGuard_->mutex);
    downloadGuard_->alive = false;
}

bool GameManager::IsDownOK(const std::string& file) const {
    std::lock_guard lock(downloadGuard_->mutex);
    return std::find(downloadFiles.begin(), downloadFiles.end(), file) != downloadFiles.end();
}

void GameManager::OnThreadCompleted(const NotiData& data) {
    // Progress reports reach the same callback with a speed text as their parameter, and some
    // reports carry none. Only a finished download may enter the list.
    if (data.evName != NotiConst::UPDATE_DOWNLOAD || !data.evParam) return;
    // The download's callback already holds this mutex on the same thread, which is why it is
    // recursive; a plain mutex would deadlock here.
    std::lock_guard lock(downloadGuard_->mutex);
    downloadFiles.push_back(*data.evParam);
}

void GameManager::OnUpdateFailed(const std::string& file) {
    if (loadingComponent) loadingComponent->SetProgress(kUpdateFailed + file);
    facade().SendMessageCommand(NotiConst::UPDATE_MESSAGE, kUpdateFailed + file);
}

zindle::Routine GameManager::OnUpdateResource() {
    if (!AppConst::UpdateMode) {
        OnResourceInited();
        co_return;
    }
    // The update may replace script bundles that runtime has open.
    CloseVersionRuntime();
    const std::string dataPath = Util::DataPath();
    const std::string base = WithoutBackslashes(AppConst::WebUrl);
    const std::string stamp = UpdateStamp();
    const std::string listUrl = base + "files.txt?v=" + stamp;
    const double stallSeconds = DeliverySettings::downloadStallSeconds;
    Log::Warning("LoadUpdate---->>>" + listUrl);

    auto request = zindle::WebRequest::Get(listUrl);
    request->setTimeout(stallSeconds);
    request->SendWebRequest();
    co_await zindle::WaitFor(request);
    if (!request->error().empty()) {
        StopBoot("",
                 "the content update cannot fetch its list " + listUrl + ": " + request->error());
        co_return;
    }
    std::error_code error;
    fs::create_directories(dataPath, error);
    // The list is written last, once every file it names is in place and verified.
    const std::string list = request->text();
    request.reset();
    if (!DeliverySettings::updatePublicKey.empty()) {
        // Nothing the list names is fetched before the list proves where it comes from.
        auto signature =
            zindle::WebRequest::Get(base + UpdateListSignature::kFileName + "?v=" + stamp);
        signature->setTimeout(stallSeconds);
        signature->SendWebRequest();
        co_await zindle::WaitFor(signature);
        const std::string refusal = UpdateListSignature::Refusal(
            list, signature->text(), signature->error(), DeliverySettings::updatePublicKey);
        if (!refusal.empty()) {
            StopBoot("files.txt", refusal);
            co_return;
        }
    }

    for (const std::string& line : FileListText::SplitLines(list)) {
        if (line.empty()) continue;
        const auto bar = line.find('|');
        const std::string path = Trim(line.substr(0, bar));
        const std::string digest = bar == std::string::npos ? "" : Trim(line.substr(bar + 1));
        if (!FileListText::IsSafeRelativePath(path)) {
            Log::Error("skipping a listed path that leaves its folder: " + path);
            continue;
        }
        const std::string local = Trim(dataPath + path);
        fs::create_directories(fs::path(local).parent_path(), error);
        const std::string address = base + path + "?v=" + stamp;
        std::string localError;
        if (LocalFileMatches(local, digest, localError)) continue;
        if (!localError.empty()) {
            StopBoot(path, "the content update cannot check " + local + ": " + localError);
            co_return;
        }

        Log::Line(address);
        facade().SendMessageCommand(NotiConst::UPDATE_MESSAGE, "downloading>>" + address);
        // Beside the target, so the old file stays until the new one has proved itself.
        const std::string incoming = local + ".download";
        fs::remove(incoming, error);
        {
            std::lock_guard lock(downloadGuard_->mutex);
            std::erase(downloadFiles, incoming);
        }
        BeginDownload(address, incoming);
        auto threads = ThreadManager();
        std::uint64_t lastBytes = 0;
        // Stalls are told on the wall clock: a run on the virtual clock lets game time pass at
        // any pace, and the server's pace is what counts.
        auto lastProgressAt = std::chrono::steady_clock::now();
        while (!IsDownOK(incoming)) {
            co_await zindle::WaitForEndOfFrame();
            const auto status =
                threads ? threads->CurrentDownload() : ThreadManager::DownloadStatus{};
            const bool ours = status.file == incoming;
            const auto now = std::chrono::steady_clock::now();
            if (ours && status.bytesReceived != lastBytes) {
                lastBytes = status.bytesReceived;
                lastProgressAt = now;
            }
            if (IsDownOK(incoming)) break;
            const bool stalled =
                std::chrono::duration<double>(now - lastProgressAt).count() > stallSeconds;
            if ((ours && status.failed) || stalled || !threads) {
                if (threads) threads->CancelDownload();
                fs::remove(incoming, error);
                StopBoot(path, "the download of " + path + (stalled ? " stalled" : " failed") +
                                   (ours && !status.error.empty() ? ": " + status.error : ""));
                co_return;
            }
        }
        // A digest listed in upper case names the same bytes: the file is fetched again on every
        // update (the skip test above is exact), but it is still the right file.
        const auto received = zindle::Md5FileHex(incoming).value_or("");
        if (received.empty() || Lower(digest) != received) {
            fs::remove(incoming, error);
            StopBoot(path, "the download of " + path + " does not match its listed digest");
            co_return;
        }
        fs::rename(incoming, local, error);
        if (error) {
            const std::string why = error.message();
            fs::remove(incoming, error);
            StopBoot(path, "cannot move the download of " + path + " into place: " + why);
            co_return;
        }
    }
    if (!WriteFileAtomically(dataPath + "files.txt", list)) {
        StopBoot("files.txt", "cannot write the updated list " + dataPath + "files.txt");
        co_return;
    }
    co_await zindle::WaitForEndOfFrame();
    facade().SendMessageCommand(NotiConst::UPDATE_MESSAGE, "更新完成!!");
    OnResourceInited();
}

}  // namespace tovrin
