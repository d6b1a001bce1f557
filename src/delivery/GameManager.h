#pragma once
// The boot manager: brings the game from an empty process to running scripts. Its creation step
// starts the boot: device settings and the loading animation, the extraction of the packaged
// content into the data folder when needed, then the bundle manifest and the game's scripts.

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/Base.h"
#include "core/NotiData.h"
#include "platform/scene/Routine.h"

namespace zindle {
struct HttpResponse;
}

namespace tovrin {

class LoadingComponent;

class GameManager : public Manager {
  public:
    /// Set once the game's entry function has been called.
    static bool initialize;

    zindle::Handle<LoadingComponent> GetLoading() const { return loadingComponent; }
    int GetGameVersion() const { return gameVersion; }
    const std::string& GetGameVersionName() const { return gameVersionName; }
    /// The version code of the extracted scripts: 0 unless the data folder is complete, the
    /// folder was extracted ("UnPackCode" 1) and Version.GetVersion() answers 1 or more. Starts
    /// the script runtime on first use; the rest of the process keeps that runtime.
    int GetTovrinVersion();
    /// Uses the data folder when it is complete and current; otherwise extracts into it first.
    void CheckExtractResource();
    /// Loads the bundle manifest, then starts the game's scripts.
    void OnResourceInited();
    static std::int32_t ConvertDateTimeInt(std::chrono::system_clock::time_point time);
    /// Whether the data folder's list names the same files and digests as the packaged list;
    /// nothing when either list cannot be read here (none yet, or a packaged folder reached only
    /// through web requests).
    static std::optional<bool> UnpackedFromPackagedList();
    /// Makes the next boot unpack the packaged content whatever the data folder's script version
    /// says: removes the folder's list, so that the folder counts as incomplete.
    static void ForgetUnpackedContent();

    // The version check and the content update (GameManagerUpdate.cpp).
    /// Asks the version service whether the application is current.
    void CheckVersion();
    /// CheckVersion, and a fallback that continues the boot after 10 seconds without an answer.
    void ExcCheckVersion();
    void ExcOnResourceInited();
    /// Brings the data folder up to the content server's list, file by file, then initialises
    /// the resources. Every download lands beside its file and replaces it only once its MD5
    /// matches the list; the local list is written last, so a cut-off update leaves the old
    /// list and the next start updates again.
    zindle::Routine OnUpdateResource();
    void BeginDownload(const std::string& url, const std::string& file);
    /// Whether the download of `file` has been reported finished. Any thread.
    bool IsDownOK(const std::string& file) const;
    /// The completion callback of the downloads; runs on the download's thread.
    void OnThreadCompleted(const NotiData& data);
    /// Sends "更新失败!>" followed by the file and shows it on the loading screen.
    void OnUpdateFailed(const std::string& file);
    /// Why the boot stopped on the loading screen (no packaged list, a failed update); empty
    /// while it has not. A run without a window ends on it.
    const std::string& BootStopReason() const { return bootStopReason_; }
    /// The reply handler of the version request (main loop).
    void OnVersionReply(const zindle::HttpResponse& response);

    ~GameManager() override;
    std::string TypeName() const override { return "GameManager"; }

    std::vector<std::string> downloadFiles;
    zindle::Handle<LoadingComponent> loadingComponent;
    int gameVersion = 4;
    std::string gameVersionName = "1.0.3";
    bool IsExcUnpacking = false;
    bool IsInitLua = false;

  protected:
    void Awake() override {
        RunBootStep([this] { Init(); });
    }
    void OnDestroy() override;

  private:
    /// Runs a step of the boot; an exception escaping it is reported as the boot's failure
    /// (zindle::BootReport) and goes on to the engine, which logs it.
    template <class Step>
    void RunBootStep(Step&& step) {
        try {
            step();
        } catch (...) {
            ReportBootFailure(std::current_exception());
            throw;
        }
    }
    void ReportBootFailure(std::exception_ptr error);
    void Init();
    zindle::Routine OnExtractResource();
    void OnInitialize();
    void StartScripts();
    /// The data folder exists with its "lua/" folder and its "files.txt".
    static bool DataFolderComplete();
    /// What follows a usable data folder: the version check, the update or the resources, as
    /// the deployment decides.
    void ContinueWithDataFolder();
    /// What follows the version check: the update or the resources.
    void ContinueAfterVersionCheck();
    zindle::Routine VersionFallback();
    /// Logs why, shows the failure with OnUpdateFailed(file) and records the stop.
    void StopBoot(const std::string& file, const std::string& why);
    /// Closes the runtime the version query started, which holds the scripts the data folder
    /// had then, so the game runs the scripts about to be written.
    void CloseVersionRuntime();

    /// Guards downloadFiles, which the download threads write, and tells those threads whether
    /// the manager still exists.
    struct DownloadGuard {
        std::recursive_mutex mutex;
        bool alive = true;
    };
    std::shared_ptr<DownloadGuard> downloadGuard_ = std::make_shared<DownloadGuard>();
    std::string bootStopReason_;
    /// Every bundle the data folder's list names opens; otherwise the damage is logged and the
    /// list removed, so that the folder counts as incomplete.
    static bool ListedBundlesOpen();
};

}  // namespace tovrin
