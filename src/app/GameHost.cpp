/*
 * Builds and tears down one run of the game. The constructor installs services in an order where
 * later steps read earlier ones: the application's paths feed the settings file and the network
 * services, and the deployment settings feed AppConst, the social SDK and the network services.
 * LoadStartScene then fills the finished engine. Since building or destroying a host resets
 * class-wide state, one host must be gone before the next is made.
 */
#include "app/GameHost.h"

#include <filesystem>
#include <fstream>

#include "app/ClassWideState.h"
#include "app/ComponentTypes.h"
#include "app/NetworkServices.h"
#include "core/AppConst.h"
#include "core/AppFacade.h"
#include "core/ManagerName.h"
#include "delivery/GameManager.h"
#include "platform/base/Clock.h"
#include "platform/base/RandomGenerator.h"
#include "platform/scene/MainThreadDispatcher.h"
#include "platform/scene/Scene.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/system/Application.h"
#include "platform/system/Input.h"
#include "platform/system/StoredSettings.h"
#include "platform/tween/TweenSystem.h"

namespace tovrin::app {

namespace {

constexpr const char* kSocialAppIdKey = "socialAppId";

// Makes a folder absolute, resolves "." and ".." as text and drops trailing slashes, so that "/"
// plus a file name can be appended. With /home/u as the current folder, "game/../data/" becomes
// "/home/u/data". The root stays "/", because the loop stops at one character.
std::string AbsoluteFolder(const std::string& folder) {
    auto path = std::filesystem::absolute(folder).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

GameHost::GameHost(const HostFolders& folders, zindle::RuntimePlatform platform) {
    ResetClassWideState();
    // The virtual clock is the starting choice; a window run replaces it through SetClock before
    // the first frame.
    engine_ = std::make_unique<zindle::Engine>(std::make_unique<zindle::VirtualClock>());

    auto application = std::make_unique<zindle::Application>();
    application->setPlatform(platform);
    application->setBatchMode(folders.headless);
    // Folders are kept absolute: they become file addresses and log lines.
    application->setDataPath(AbsoluteFolder(folders.appData));
    // An empty path leaves the application's own default in force.
    if (!folders.persistentData.empty()) {
        application->setPersistentDataPath(AbsoluteFolder(folders.persistentData));
    }
    // Has to be worked out before the next statement, which moves `application` away and leaves
    // the pointer null.
    const std::string settingsFile = application->persistentDataPath() + "/" + SettingsFileName;
    zindle::Application::Install(*engine_, std::move(application));
    zindle::StoredSettings::Install(*engine_,
                                    std::make_unique<zindle::StoredSettings>(settingsFile));
    engine_->SetRandom(std::make_unique<zindle::RandomGenerator>());
    zindle::TweenSystem::Install(*engine_);

    deployment_ = zindle::DeploymentSettings::Load(folders.appData);
    AppConst::Configure(deployment_);
    engine_->SetService(
        std::make_unique<zindle::sdk::SocialSdk>(*engine_, deployment_.GetString(kSocialAppIdKey)));
    // Looks the Application up in the engine for its persistent data path, so it must come after
    // the install above.
    InstallNetworkServices(*engine_, deployment_);
    RegisterComponentTypes();
    RegisterAssetKinds();
}

GameHost::~GameHost() {
    // Objects go first, while the services their destroy steps use still exist.
    engine_->GetScene().DestroyAll();
    // Reset by hand, since a member would otherwise be destroyed after this body, and the
    // services' destructors would then run on class-wide state that had already been reset.
    engine_.reset();
    ResetClassWideState();
}

void GameHost::LoadStartScene() {
    const auto path =
        std::filesystem::path(zindle::Application::Of(*engine_).dataPath()) / StartScenePath;
    // Checked apart from the load so that a wrong folder gets a message with a hint on the
    // options.
    if (!std::filesystem::exists(path)) {
        throw StartSceneError("the start scene " + path.string() +
                              " does not exist (is --app-data the packed content folder? a "
                              "content source tree runs as: tovrin DIR)");
    }
    // Scripts read the keys and the pointer whatever feeds them (a window, an input file);
    // with nothing feeding them, nothing is held. Feeders install theirs before this.
    zindle::Input::Install(*engine_);
    // Turns the loader's exceptions into StartSceneError, so callers get one type for a missing
    // and for an unreadable scene.
    try {
        zindle::SceneFile::LoadScene(path);
    } catch (const std::exception& error) {
        throw StartSceneError("the start scene cannot be loaded: " + std::string(error.what()));
    }
}

// With no GameManager registered the answer is empty, the same as for a boot that goes on. Callers
// can therefore ask in any frame, even before the managers exist.
std::string GameHost::BootStopReason() const {
    auto game = AppFacade::Instance().GetManager<GameManager>(ManagerName::Game);
    return game ? game->BootStopReason() : std::string();
}

}  // namespace tovrin::app
