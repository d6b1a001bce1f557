/*
 * Works out, per platform, where the game writes its data, where the packaged content lies and
 * from which address bundles load, and answers simple file and network questions. The folder
 * results end with "/", so callers append a relative path directly. GetRelativePath builds on
 * DataPath, so phones and the Linux player load bundles from the writable folder.
 */
#include "core/Util.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/AppConst.h"
#include "core/Lowercase.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/system/Application.h"

namespace tovrin {

namespace {

zindle::Application& App() {
    return zindle::Application::Of(zindle::Engine::Current());
}

// The Linux player keeps its data under the persistent data path like a phone does: the
// desktop rule's "c:/" drive path would make a folder literally named "c:" in whatever
// directory the game was started from.
bool UsesPersistentDataFolder(const zindle::Application& app) {
    return app.isMobilePlatform() || app.platform() == zindle::RuntimePlatform::LinuxPlayer;
}

}  // namespace

std::string Util::DataPath() {
    const auto& app = App();
    const std::string game = Lowercase(AppConst::AppName) + "/";
    if (UsesPersistentDataFolder(app)) return app.persistentDataPath() + "/" + game;
    if (app.platform() == zindle::RuntimePlatform::OSXEditor) {
        // For "/work/game/Assets" the last "/" is at index 10, so the first 11 characters,
        // "/work/game/", are kept. Without a "/", rfind gives npos, npos + 1 wraps to 0 and
        // nothing is kept.
        const std::string& data = app.dataPath();
        return data.substr(0, data.rfind('/') + 1) + game;
    }
    return "c:/" + game;
}

std::string Util::AppContentPath() {
    const auto& app = App();
    switch (app.platform()) {
        case zindle::RuntimePlatform::Android:
            // This address points inside the package archive, so a plain file stream cannot open
            // it.
            return "jar:file://" + app.dataPath() + "!/assets/";
        case zindle::RuntimePlatform::IPhonePlayer:
            return app.dataPath() + "/Raw/";
        default:
            return app.dataPath() + "/StreamingAssets/";
    }
}

std::string Util::GetRelativePath() {
    const auto& app = App();
    if (app.isEditor()) {
        std::string current = std::filesystem::current_path().string();
        // Windows paths come with backslashes, which an address does not use as separators.
        std::replace(current.begin(), current.end(), '\\', '/');
        return "file://" + current + "/Assets/StreamingAssets/";
    }
    if (UsesPersistentDataFolder(app)) return "file:///" + DataPath();
    return "file://" + app.streamingAssetsPath() + "/";
}

std::string Util::GetFileText(const std::string& path) {
    // Binary mode keeps the bytes as they are, without translating line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        zindle::Log::Error("GetFileText: cannot read " + path);
        // An empty file gives the same result; only the log line tells the two apart.
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Util::NetAvailable() {
    return App().internetReachability() != zindle::NetworkReachability::NotReachable;
}

bool Util::IsWifi() {
    return App().internetReachability() == zindle::NetworkReachability::ViaLocalAreaNetwork;
}

}  // namespace tovrin
