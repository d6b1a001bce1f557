/*
 * Takes the boot from the loading screen to running scripts. Init leads to CheckExtractResource,
 * which either keeps the data folder or starts OnExtractResource to refill it; both paths meet in
 * ContinueWithDataFolder, and OnResourceInited and OnInitialize finish the job. The folder's
 * "files.txt" is the shared mark of completeness: it is written last and removed to force a new
 * extraction. The script runtime may start early, just to ask the scripts' version, and has to be
 * closed before the files under it are replaced.
 */
#include "delivery/GameManager.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "assets/ResourceManager.h"
#include "core/AppConst.h"
#include "core/DefultObjectManager.h"
#include "core/LocalTimestamp.h"
#include "core/NetworkManager.h"
#include "core/NotiConst.h"
#include "core/Util.h"
#include "delivery/FileListText.h"
#include "platform/base/Log.h"
#include "platform/base/SafeCall.h"
#include "platform/net/WebRequest.h"
#include "platform/resource/BundleArchive.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Application.h"
#include "platform/system/BootReport.h"
#include "platform/system/StoredSettings.h"
#include "script/LuaManager.h"
#include "ui/LoadingComponent.h"

namespace tovrin {

namespace fs = std::filesystem;

bool GameManager::initialize = false;

namespace {

// Stored as 1 when an extraction begins, not when it ends, so it does not prove a complete folder;
// the list does that.
constexpr const char* kUnPackCode = "UnPackCode";

zindle::Engine& TheEngine() {
    return zindle::Engine::Current();
}
zindle::StoredSettings& Settings() {
    return zindle::StoredSettings::Of(TheEngine());
}
bool OnAndroid() {
    return zindle::Application::Of(TheEngine()).platform() == zindle::RuntimePlatform::Android;
}

// An empty file gives an empty text, not nothing, so callers can tell it from one that cannot be
// opened.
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

// Empties the data folder without following links: "remove_all" of a path with a trailing slash
// would go through a linked folder and empty its target. A link is replaced by a real folder.
void EmptyDataFolder(const std::string& dataPath) {
    std::error_code error;
    fs::path folder(dataPath);
    // "/x/tovrin/" has no file name, so its parent path is "/x/tovrin": the same folder without
    // the slash, which lets symlink_status see a link itself and not its target.
    if (!folder.has_filename()) folder = folder.parent_path();
    const auto status = fs::symlink_status(folder, error);
    // A plain file standing where the folder belongs is removed too, or the folder could not be
    // created.
    if (fs::is_symlink(status) || (fs::exists(status) && !fs::is_directory(status))) {
        fs::remove(folder, error);
    } else if (fs::is_directory(status)) {
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            fs::remove_all(entry.path(), error);  // a link inside is removed, not followed
        }
    }
    fs::create_directories(folder, error);
    if (error)
        zindle::Log::Error("cannot empty the data folder " + dataPath + ": " + error.message());
}

// The list's lines that name a file to copy: blank lines, the list's own line (it is written
// last, by the extraction itself) and paths that leave the folder are left out.
std::vector<std::string> ListedPaths(std::string_view list) {
    std::vector<std::string> paths;
    for (const auto& line : FileListText::SplitLines(list)) {
        if (line.empty()) continue;
        // "lua/a.lua|0f3c" gives "lua/a.lua"; the digest is not checked during extraction.
        std::string path = FileListText::PathOf(line);
        if (path == "files.txt") continue;
        if (!FileListText::IsSafeRelativePath(path)) {
            zindle::Log::Error("skipping a listed path that leaves its folder: " + path);
            continue;
        }
        paths.push_back(std::move(path));
    }
    return paths;
}

// A list's entries, for comparing two lists: blank lines and line endings do not count.
std::vector<std::string> ListEntries(std::string_view list) {
    // Whole lines are compared in their order, so a changed digest or a moved line makes two lists
    // differ.
    auto lines = FileListText::SplitLines(list);
    std::erase(lines, std::string());
    return lines;
}

}  // namespace

std::int32_t GameManager::ConvertDateTimeInt(std::chrono::system_clock::time_point time) {
    return LocalTimestamp::Of(time);
}

// Looks only for the marks of a finished extraction; whether the listed bundles can be used is
// left to ListedBundlesOpen.
bool GameManager::DataFolderComplete() {
    const std::string data = Util::DataPath();
    return fs::is_directory(data) && fs::is_directory(data + "lua/") &&
           fs::exists(data + "files.txt");
}

void GameManager::Init() {
    auto& app = zindle::Application::Of(TheEngine());
    app.setSleepTimeout(zindle::SleepTimeout::NeverSleep);
    app.setTargetFrameRate(AppConst::GameFrameRate);
    // Without a registry, root or component the handle stays empty and the boot goes on unseen,
    // which is why later uses test it first.
    if (auto registry = DefultObjectManager::getInstance(); registry && registry->LoadingRoot) {
        loadingComponent = registry->LoadingRoot->GetComponent<LoadingComponent>();
    }
    if (loadingComponent) {
        loadingComponent->PlayAnimation();
    } else {
        zindle::Log::Error("GameManager: the loading root has no loading screen");
    }
    // Comes before the check below, which may run on into loading the resources within the same
    // call.
    TheEngine().GetScene().KeepAcrossLoads(GetSceneObject());
    CheckExtractResource();
}

bool GameManager::ListedBundlesOpen() {
    const std::string data = Util::DataPath();
    const auto list = ReadFile(data + "files.txt");
    if (!list) return false;
    for (const auto& path : ListedPaths(*list)) {
        // The list also names files that are not bundles. The manifest bundle is named by
        // AssetDir, without the usual extension, so it needs its own test.
        if (!path.ends_with(AppConst::ExtName) && path != AppConst::AssetDir) continue;
        std::string error;
        if (zindle::BundleArchive::OpenFile(data + path, &error)) continue;
        zindle::Log::Error("the bundle " + path + " in the data folder cannot be opened: " + error +
                           "; its list is removed so that the content is unpacked again");
        std::error_code removeError;
        // If the removal fails, the false result still sends this boot to the extraction.
        fs::remove(data + "files.txt", removeError);
        return false;
    }
    return true;
}

std::optional<bool> GameManager::UnpackedFromPackagedList() {
    if (OnAndroid()) return std::nullopt;
    const auto unpacked = ReadFile(Util::DataPath() + "files.txt");
    const auto packaged = ReadFile(Util::AppContentPath() + "files.txt");
    if (!unpacked || !packaged) return std::nullopt;
    return ListEntries(*unpacked) == ListEntries(*packaged);
}

void GameManager::ForgetUnpackedContent() {
    std::error_code ignored;
    fs::remove(Util::DataPath() + "files.txt", ignored);
}

void GameManager::CheckExtractResource() {
    // The order matters: the version query comes last because it starts the script runtime on the
    // folder's files, which the first two tests have found complete and openable. With gameVersion
    // 4, scripts of version 3 or an unknown version (0) are unpacked again, while 4 or 5 are kept.
    if (DataFolderComplete() && ListedBundlesOpen() && GetTovrinVersion() >= gameVersion) {
        // The version rule keeps such a folder, which leaves an author's repacked edit unseen.
        // An update replaces the list on purpose, so only a game without one is told.
        if (!AppConst::UpdateMode && UnpackedFromPackagedList() == false) {
            zindle::Log::Warning(
                "The data folder " + Util::DataPath() +
                " was unpacked from another files.txt than the packaged content's and is kept, "
                "since its scripts' version is current: start with --fresh to unpack the "
                "packaged content again");
        }
        ContinueWithDataFolder();
        return;
    }
    StartRoutine(OnExtractResource());
}

void GameManager::StartScripts() {
    // Both the version query and OnInitialize come here, and whichever is first starts the
    // runtime. The flag is set only after InitStart returns, so an exception leaves the start to
    // be tried again.
    if (IsInitLua) return;
    LuaManager()->InitStart();
    IsInitLua = true;
}

int GameManager::GetTovrinVersion() {
    // Returns before the runtime is started, so an unusable folder never has its scripts loaded.
    if (!DataFolderComplete() || Settings().GetInt(kUnPackCode) != 1) return 0;
    StartScripts();
    // Has to run before the call below, which looks up the module this script defines.
    LuaManager()->DoFile("Version");
    auto results = Util::CallMethod("Version", "GetVersion", {});
    if (!results || results->empty()) return 0;
    auto version = Util::TryInt(results->front());
    // An answer of 5 gives 5; 0, a negative number or a value that does not convert gives 0, which
    // CheckExtractResource treats as outdated.
    return version && *version >= 1 ? *version : 0;
}

void GameManager::CloseVersionRuntime() {
    if (!IsInitLua) return;
    try {
        if (auto scripts = LuaManager()) scripts->Close();
        // Cleared only once Close has returned. After a refusal the flag stays set, so
        // StartScripts keeps using the open runtime and does not start a second one.
        IsInitLua = false;
    } catch (const std::logic_error& refused) {
        // Asked from inside a script: the new scripts run from the next start on.
        zindle::Log::Error(std::string("the runtime of the old scripts stays open: ") +
                           refused.what());
    }
}

// The reason is stored before OnUpdateFailed sends its message, so a receiver can already read it.
// Nothing here ends the calling routine: it has to return by itself.
void GameManager::StopBoot(const std::string& file, const std::string& why) {
    zindle::Log::Error("the boot stops on the loading screen: " + why);
    bootStopReason_ = why;
    OnUpdateFailed(file);
}

zindle::Routine GameManager::OnExtractResource() {
    // Comes before the folder is emptied, since the version query may have left a runtime holding
    // the old scripts.
    CloseVersionRuntime();
    Settings().SetInt(kUnPackCode, 1);
    const std::string dataPath = Util::DataPath();
    const std::string resPath = Util::AppContentPath();
    std::error_code error;
    EmptyDataFolder(dataPath);

    const std::string infile = resPath + "files.txt";
    const std::string outfile = dataPath + "files.txt";
    // Covers a folder that could not be emptied: an old list left there would make a half-written
    // folder look complete.
    fs::remove(outfile, error);
    zindle::Log::Line(infile);
    zindle::Log::Line(outfile);

    // The list is kept in memory and written into the data folder only once every file it
    // names is there: a folder with a list is a complete folder, so an extraction cut off
    // half-way must leave none behind.
    std::string list;
    std::string listError;
    if (OnAndroid()) {
        auto request = zindle::WebRequest::Get(infile);
        request->SendWebRequest();
        co_await zindle::WaitFor(request);
        if (request->error().empty()) {
            list = request->text();
        } else {
            listError = "cannot read the packaged list " + infile + ": " + request->error();
        }
        co_await zindle::NextFrame();
    } else if (auto text = ReadFile(infile)) {
        list = std::move(*text);
    } else {
        listError = "cannot read the packaged list " + infile;
    }
    co_await zindle::WaitForEndOfFrame();
    // Nothing to unpack, and the folder was emptied: no manifest would load.
    if (!listError.empty()) {
        StopBoot("files.txt", listError);
        co_return;
    }

    const auto paths = ListedPaths(list);
    const int total = static_cast<int>(paths.size());
    bool allCopied = true;
    for (int i = 0; i < total; ++i) {
        const int count = i + 1;
        if (loadingComponent) {
            loadingComponent->SetProgress("Unpacking: " + std::to_string(count) + "/" +
                                          std::to_string(total));
            // The count includes the file about to be copied, so with 3 files "3/3" shows while
            // the last is still on its way. An empty list skips the loop, so the total passed is
            // at least 1.
            loadingComponent->SetProgressImg(static_cast<float>(count), static_cast<float>(total));
        }
        const std::string& path = paths[i];
        const std::string source = resPath + path;
        const std::string target = dataPath + path;
        zindle::Log::Line("正在解包文件:>" + source);
        zindle::Log::Line("正在解包文件outfile:>" + target);
        facade().SendMessageCommand(NotiConst::UPDATE_MESSAGE, "正在解包文件:>" + path);
        // A failure is not tested here, since the write or copy below then fails and is counted.
        fs::create_directories(fs::path(target).parent_path(), error);

        if (OnAndroid()) {
            auto request = zindle::WebRequest::Get(source);
            request->SendWebRequest();
            co_await zindle::WaitFor(request);
            if (!request->error().empty()) {
                zindle::Log::Error("cannot unpack " + source + ": " + request->error());
                allCopied = false;
            } else if (!WriteFile(target, request->text())) {
                zindle::Log::Error("cannot write " + target);
                allCopied = false;
            }
            request.reset();
            co_await zindle::NextFrame();
        } else {
            // copy_file refuses an existing target by default, so a leftover or a path listed
            // twice would fail without this. It also resets the error, so the test below sees only
            // the copy's own result.
            fs::remove(target, error);
            fs::copy_file(source, target, error);
            if (error) {
                zindle::Log::Error("cannot unpack " + source + ": " + error.message());
                allCopied = false;
            }
        }
        co_await zindle::WaitForEndOfFrame();
    }

    // One failed file does not end the loop, but it keeps the list from being written. The list
    // goes in as it was read, including lines that ListedPaths skipped.
    if (allCopied) {
        WriteFile(outfile, list);
    } else {
        zindle::Log::Error(
            "the data folder is left without its list, so the next start "
            "unpacks again");
    }
    facade().SendMessageCommand(NotiConst::UPDATE_MESSAGE, "解包完成!!!");
    co_await zindle::WaitForSeconds(0.1);
    // Reached even after failed copies: this run goes on with the files that did arrive.
    ContinueWithDataFolder();
}

void GameManager::OnResourceInited() {
    // Ends waits still pending from the boot, such as the version check's fallback. The call can
    // come from one of those routines, so it should be their last step.
    StopAllRoutines();
    ResManager()->Initialize(AppConst::AssetDir, [this] {
        zindle::Log::Line("Initialize OK!!!");
        // The callback may run after the step that began the boot has returned, so it needs its
        // own wrapper for an exception to be reported as a boot failure.
        RunBootStep([this] { OnInitialize(); });
    });
}

void GameManager::OnInitialize() {
    Settings().SetInt(kUnPackCode, 1);
    if (loadingComponent) loadingComponent->StopAllRoutines();
    StartScripts();
    // Loads the script before its entry function is called by name.
    LuaManager()->DoFile("Logic/Game");
    Util::CallMethod("Game", "OnInitOK", {});
    // Stays false when a step above throws. The call's result is not looked at, so a missing
    // OnInitOK does not prevent it.
    initialize = true;
}

void GameManager::ReportBootFailure(std::exception_ptr error) {
    zindle::BootReport::Install(TheEngine())
        .ReportFailure({zindle::ExceptionText(error), zindle::TracebackOf(error)});
}

void GameManager::OnDestroy() {
    // Either manager may be absent at teardown, so each is tested before use.
    if (auto network = NetManager()) network->Unload();
    if (auto scripts = LuaManager()) scripts->Close();
    zindle::Log::Line("~GameManager was destroyed");
}

}  // namespace tovrin
