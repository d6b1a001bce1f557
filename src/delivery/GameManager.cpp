#include "delivery/GameManager.h"

#include <filesystem>
#include <fstream>

#include "assets/ResourceManager.h"
#include "core/AppConst.h"
#include "core/DefultObjectManager.h"
#include "core/LocalTimestamp.h"
#include "core/NetworkManager.h"
#include "core/NotiConst.h"
#include "core/Util.h"
#include "delivery/FileListText.h"
#include "platform/base/Log.h"
#include "platform/net/WebRequest.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Application.h"
#include "platform/system/StoredSettings.h"
#include "script/LuaManager.h"
#include "ui/LoadingComponent.h"

namespace tovrin {

namespace fs = std::filesystem;

bool GameManager::initialize = false;

namespace {

constexpr const char* kUnPackCode = "UnPackCode";

zindle::Engine& TheEngine() {
    return zindle::Engine::Current();
}
zindle::StoredSettings& Settings() {
    return TheEngine().GetStoredSettings();
}
bool OnAndroid() {
    return TheEngine().GetApplication().platform() == zindle::RuntimePlatform::Android;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

std::int32_t GameManager::ConvertDateTimeInt(std::chrono::system_clock::time_point time) {
    return LocalTimestamp::Of(time);
}

bool GameManager::DataFolderComplete() {
    const std::string data = Util::DataPath();
    return fs::is_directory(data) && fs::is_directory(data + "lua/") &&
           fs::exists(data + "files.txt");
}

void GameManager::Init() {
    auto& app = TheEngine().GetApplication();
    app.setSleepTimeout(zindle::SleepTimeout::NeverSleep);
    app.setTargetFrameRate(AppConst::GameFrameRate);
    if (auto registry = DefultObjectManager::getInstance(); registry && registry->LoadingRoot) {
        loadingComponent = registry->LoadingRoot->GetComponent<LoadingComponent>();
    }
    if (loadingComponent) {
        loadingComponent->PlayAnimation();
    } else {
        zindle::Log::Error("GameManager: the loading root has no loading screen");
    }
    TheEngine().GetScene().KeepAcrossLoads(GetSceneObject());
    CheckExtractResource();
}

void GameManager::CheckExtractResource() {
    if (DataFolderComplete() && GetTovrinVersion() >= gameVersion) {
        ContinueWithDataFolder();
        return;
    }
    StartRoutine(OnExtractResource());
}

void GameManager::StartScripts() {
    if (IsInitLua) return;
    LuaManager()->InitStart();
    IsInitLua = true;
}

int GameManager::GetTovrinVersion() {
    if (!DataFolderComplete() || Settings().GetInt(kUnPackCode) != 1) return 0;
    StartScripts();
    LuaManager()->DoFile("Version");
    auto results = Util::CallMethod("Version", "GetVersion", {});
    if (!results || results->empty()) return 0;
    auto version = Util::TryInt(results->front());
    return version && *version >= 1 ? *version : 0;
}

zindle::Routine GameManager::OnExtractResource() {
    Settings().SetInt(kUnPackCode, 1);
    const std::string dataPath = Util::DataPath();
    const std::string resPath = Util::AppContentPath();
    std::error_code error;
    fs::remove_all(dataPath, error);
    fs::create_directories(dataPath, error);

    const std::string infile = resPath + "files.txt";
    const std::string outfile = dataPath + "files.txt";
    fs::remove(outfile, error);
    zindle::Log::Line(infile);
    zindle::Log::Line(outfile);

    // The list is kept in memory and written into the data folder only once every file it
    // names is there: a folder with a list is a complete folder, so an extraction cut off
    // half-way must leave none behind.
    std::string list;
    if (OnAndroid()) {
        auto request = zindle::WebRequest::Get(infile);
        request->SendWebRequest();
        co_await zindle::WaitFor(request);
        list = request->text();
        co_await zindle::NextFrame();
    } else if (auto text = ReadFile(infile)) {
        list = std::move(*text);
    } else {
        zindle::Log::Error("cannot read the packaged list " + infile);
    }
    co_await zindle::WaitForEndOfFrame();

    const auto lines = FileListText::SplitLines(list);
    const int total = static_cast<int>(lines.size());
    bool allCopied = true;
    for (int i = 0; i < total; ++i) {
        if (lines[i].empty()) continue;
        const int count = i + 1;
        if (loadingComponent) {
            loadingComponent->SetProgress("Unpacking: " + std::to_string(count) + "/" +
                                          std::to_string(total));
            loadingComponent->SetProgressImg(static_cast<float>(count), static_cast<float>(total));
        }
        const std::string path = FileListText::PathOf(lines[i]);
        if (!FileListText::IsSafeRelativePath(path)) {
            zindle::Log::Error("skipping a listed path that leaves its folder: " + path);
            continue;
        }
        const std::string source = resPath + path;
        const std::string target = dataPath + path;
        zindle::Log::Line("正在解包文件:>" + source);
        zindle::Log::Line("正在解包文件outfile:>" + target);
        facade().SendMessageCommand(NotiConst::UPDATE_MESSAGE, "正在解包文件:>" + path);
        fs::create_directories(fs::path(target).parent_path(), error);

        if (OnAndroid()) {
            auto request = zindle::WebRequest::Get(source);
            request->SendWebRequest();
            co_await zindle::WaitFor(request);
            // A request that failed is written with whatever bytes it returned.
            if (!WriteFile(target, request->text())) allCopied = false;
            request.reset();
            co_await zindle::NextFrame();
        } else {
            fs::remove(target, error);
            fs::copy_file(source, target, error);
            if (error) {
                zindle::Log::Error("cannot unpack " + source + ": " + error.message());
                allCopied = false;
            }
        }
        co_await zindle::WaitForEndOfFrame();
    }

    if (allCopied) {
        WriteFile(outfile, list);
    } else {
        zindle::Log::Error(
            "the data folder is left without its list, so the next start "
            "unpacks again");
    }
    facade().SendMessageCommand(NotiConst::UPDATE_MESSAGE, "解包完成!!!");
    co_await zindle::WaitForSeconds(0.1);
    ContinueWithDataFolder();
}

void GameManager::OnResourceInited() {
    StopAllRoutines();
    ResManager()->Initialize(AppConst::AssetDir, [this] {
        zindle::Log::Line("Initialize OK!!!");
        OnInitialize();
    });
}

void GameManager::OnInitialize() {
    Settings().SetInt(kUnPackCode, 1);
    if (loadingComponent) loadingComponent->StopAllRoutines();
    StartScripts();
    LuaManager()->DoFile("Logic/Game");
    Util::CallMethod("Game", "OnInitOK", {});
    initialize = true;
}

void GameManager::OnDestroy() {
    if (auto network = NetManager()) network->Unload();
    if (auto scripts = LuaManager()) scripts->Close();
    zindle::Log::Line("~GameManager was destroyed");
}

}  // namespace tovrin
