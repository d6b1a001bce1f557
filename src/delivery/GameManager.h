#pragma once
// The boot manager: brings the game from an empty process to running scripts. Its creation step
// starts the boot: device settings and the loading animation, the extraction of the packaged
// content into the data folder when needed, then the bundle manifest and the game's scripts.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Base.h"
#include "platform/scene/Routine.h"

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

    std::string TypeName() const override { return "GameManager"; }

    std::vector<std::string> downloadFiles;
    zindle::Handle<LoadingComponent> loadingComponent;
    int gameVersion = 4;
    std::string gameVersionName = "1.0.3";
    bool IsExcUnpacking = false;
    bool IsInitLua = false;

  protected:
    void Awake() override { Init(); }
    void OnDestroy() override;

  private:
    void Init();
    zindle::Routine OnExtractResource();
    void OnInitialize();
    void StartScripts();
    /// The data folder exists with its "lua/" folder and its "files.txt".
    static bool DataFolderComplete();
    /// Every bundle the data folder's list names opens; otherwise the damage is logged and the
    /// list removed, so that the folder counts as incomplete.
    static bool ListedBundlesOpen();
};

}  // namespace tovrin
