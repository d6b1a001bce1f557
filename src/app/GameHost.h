#pragma once
// Everything a run of the game needs around the system: the engine with its services set up
// for the given folders, the deployment settings, the component types, and the start scene.

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/scene/Engine.h"
#include "platform/system/Application.h"
#include "platform/system/DeploymentSettings.h"

namespace tovrin::app {

/// The start scene is missing or cannot be loaded; the message says which file and why.
class StartSceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct HostFolders {
    /// The application data path.
    std::string appData;
    /// The persistent data path; empty for the user's default.
    std::string persistentData;
    /// Running with no window.
    bool headless = true;
};

class GameHost {
  public:
    /// The start scene, relative to the application data path.
    static constexpr const char* StartScenePath = "Resources/StartScene.scene.json";
    /// The stored settings file, relative to the persistent data path: beside the data folder,
    /// never inside it, since extraction empties the data folder.
    static constexpr const char* SettingsFileName = "settings.json";

    /// Builds the engine on a virtual clock and sets up its services. Throws
    /// zindle::DeploymentSettingsError for a malformed deployment file. Resets the class-wide
    /// state of the program, as a new process would start.
    explicit GameHost(const HostFolders& folders,
                      zindle::RuntimePlatform platform = zindle::RuntimePlatform::LinuxPlayer);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    zindle::Engine& Engine() { return *engine_; }
    const zindle::DeploymentSettings& Deployment() const { return deployment_; }

    /// Loads the start scene from the application data path; its objects' creation steps run
    /// now, their start steps in the first frame. Installs the engine's Input first unless a
    /// window or an input file has. Throws StartSceneError.
    void LoadStartScene();
    /// Why the boot stopped on the loading screen (no packaged list, a failed content update);
    /// empty while it goes on.
    std::string BootStopReason() const;

  private:
    std::unique_ptr<zindle::Engine> engine_;
    zindle::DeploymentSettings deployment_;
};

}  // namespace tovrin::app
