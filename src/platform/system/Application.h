#pragma once
// Module system: the host's facts and services on the engine (application, deployment and
// stored settings, screen, input). Uses scene and base.
//
// Facts about the running application and its device: platform, folders, frame rate, screen,
// network reachability. Every fact has a setter, so the engine (from its command line) and tests
// can place the program on any platform and in any folders.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zindle {

class Engine;

/// The platform the program runs on. The macOS editor has the code 0.
enum class RuntimePlatform {
    OSXEditor = 0,
    OSXPlayer = 1,
    WindowsPlayer = 2,
    WindowsEditor = 3,
    IPhonePlayer = 4,
    Android = 5,
    LinuxPlayer = 6,
    LinuxEditor = 7,
};

/// How the device reaches the internet, if at all.
enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

/// Special values of `Application::sleepTimeout`; any other value is a number of seconds.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

/// The application facts. A plain object: the host (the player, a test) hands one to the engine,
/// which owns it as a service; nothing here is class-wide. Main thread only.
class Application {
  public:
    /// Platform of the build's own system; device name, model and folders read from the machine.
    Application();

    /// Hands `application` (a default one when null) to `engine`, replacing any it had; returns it.
    static Application& Install(Engine& engine, std::unique_ptr<Application> application = nullptr);
    /// The application of `engine`; throws std::logic_error when the host handed none over.
    static Application& Of(const Engine& engine);
    static bool HasOn(const Engine& engine);

    RuntimePlatform platform() const { return platform_; }
    void setPlatform(RuntimePlatform platform) { platform_ = platform; }
    /// Android and iOS.
    bool isMobilePlatform() const;
    /// The editors of macOS, Windows and Linux.
    bool isEditor() const;

    /// The application data path (the content the program ships with), with no trailing "/";
    /// empty until set.
    const std::string& dataPath() const { return dataPath_; }
    void setDataPath(std::string path) { dataPath_ = std::move(path); }
    /// The writable folder that outlives the process, with no trailing "/";
    /// DefaultPersistentDataPath() until set.
    const std::string& persistentDataPath() const { return persistentDataPath_; }
    void setPersistentDataPath(std::string path) { persistentDataPath_ = std::move(path); }
    /// dataPath() + "/StreamingAssets" unless set explicitly.
    std::string streamingAssetsPath() const;
    /// Fixes the path; an empty text goes back to following dataPath().
    void setStreamingAssetsPath(std::string path) { streamingAssetsPath_ = std::move(path); }

    /// Frames per second the loop aims at; -1 means the platform's default.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    /// Seconds before the screen dims, or a `SleepTimeout` value (default SystemSetting).
    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

    /// The machine's host name.
    const std::string& deviceName() const { return deviceName_; }
    void setDeviceName(std::string name) { deviceName_ = std::move(name); }
    /// The machine's product name from its firmware tables, or "PC".
    const std::string& deviceModel() const { return deviceModel_; }
    void setDeviceModel(std::string model) { deviceModel_ = std::move(model); }

    /// Screen size in pixels; 1080 x 1920 (portrait) until set. Throws std::invalid_argument
    /// unless both are positive.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);

    /// The override if one is set, otherwise detected from the network interfaces at each call.
    NetworkReachability internetReachability() const;
    /// Fixes the answer of internetReachability(); nullopt goes back to detection.
    void setInternetReachability(std::optional<NetworkReachability> reachability) {
        reachabilityOverride_ = reachability;
    }
    /// ViaLocalAreaNetwork when some interface is up, is not a loopback and has an address;
    /// otherwise NotReachable. Carrier links cannot be told apart on a desktop.
    static NetworkReachability DetectInternetReachability();

    /// Whether more than one touch is tracked.
    bool multiTouchEnabled() const { return multiTouchEnabled_; }
    void setMultiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }

    /// Whether the program runs with no window (headless, in CI or a test run).
    bool isBatchMode() const { return batchMode_; }
    void setBatchMode(bool batchMode) { batchMode_ = batchMode; }

    /// Records the address and logs "OpenURL: <url>"; no browser is started.
    void OpenURL(std::string_view url);
    /// The address of the last OpenURL call; empty before the first.
    const std::string& lastOpenedURL() const { return lastOpenedURL_; }

    /// $XDG_DATA_HOME/Tovrin when that variable holds an absolute path, else
    /// $HOME/.local/share/Tovrin (the home folder from the user database if HOME is unset).
    static std::string DefaultPersistentDataPath();

  private:
    RuntimePlatform platform_;
    std::string dataPath_;
    std::string persistentDataPath_;
    std::string streamingAssetsPath_;
    int targetFrameRate_ = -1;
    int sleepTimeout_ = SleepTimeout::SystemSetting;
    std::string deviceName_;
    std::string deviceModel_;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
    std::optional<NetworkReachability> reachabilityOverride_;
    bool multiTouchEnabled_ = true;
    bool batchMode_ = false;
    std::string lastOpenedURL_;
};

}  // namespace zindle
