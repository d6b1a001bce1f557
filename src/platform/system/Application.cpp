/*
 * Gathers the facts about the host and keeps them in an object that the engine owns as a service.
 * The constructor fills in platform, folder and device names from the build and the machine, with
 * a fallback for each lookup that can fail, and setters may replace them later. Reachability and
 * the streaming assets path are instead worked out at each call unless a fixed value was given.
 */
#include "platform/system/Application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

namespace zindle {

namespace {

// Chosen at compile time; a system that is neither Apple nor Windows counts as Linux.
RuntimePlatform BuildPlatform() {
#if defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

std::string HostName() {
    // Zero-filled, with the last byte withheld from the call, because gethostname need not
    // terminate a name it cuts short.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
}

/// The firmware's product name; virtual machines and containers may hide it, hence the fallback.
std::string ProductName() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    std::getline(in, model);
    while (!model.empty() && (model.back() == ' ' || model.back() == '\r')) model.pop_back();
    return model.empty() ? "PC" : model;
}

std::string HomeFolder() {
    // An empty HOME counts as unset, so the user database is asked next; the current folder is the
    // last resort.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

}  // namespace

Application& Application::Install(Engine& engine, std::unique_ptr<Application> application) {
    engine.SetService(application ? std::move(application) : std::make_unique<Application>());
    return engine.Service<Application>();
}

Application& Application::Of(const Engine& engine) {
    if (!engine.HasService<Application>())
        throw std::logic_error("the engine has no Application; the host installs one");
    return engine.Service<Application>();
}

bool Application::HasOn(const Engine& engine) {
    return engine.HasService<Application>();
}

Application::Application()
    : platform_(BuildPlatform()),
      persistentDataPath_(DefaultPersistentDataPath()),
      deviceName_(HostName()),
      deviceModel_(ProductName()) {}

bool Application::isMobilePlatform() const {
    return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::IPhonePlayer;
}

bool Application::isEditor() const {
    return platform_ == RuntimePlatform::OSXEditor || platform_ == RuntimePlatform::WindowsEditor ||
           platform_ == RuntimePlatform::LinuxEditor;
}

std::string Application::streamingAssetsPath() const {
    // Built at each call, so a later setDataPath shows here too: "/game/data" gives
    // "/game/data/StreamingAssets".
    return streamingAssetsPath_.empty() ? dataPath_ + "/StreamingAssets" : streamingAssetsPath_;
}

void Application::setScreenSize(int width, int height) {
    // Checked before either field is written, so a rejected size leaves the old one whole.
    if (width <= 0 || height <= 0)
        throw std::invalid_argument(
            "Application::setScreenSize: width and height must be positive");
    screenWidth_ = width;
    screenHeight_ = height;
}

NetworkReachability Application::internetReachability() const {
    // Tests whether an override exists, not its value, so a forced NotReachable is honoured too.
    return reachabilityOverride_ ? *reachabilityOverride_ : DetectInternetReachability();
}

NetworkReachability Application::DetectInternetReachability() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool reachable = false;
    for (ifaddrs* entry = list; entry && !reachable; entry = entry->ifa_next) {
        bool up = (entry->ifa_flags & IFF_UP) != 0;
        bool loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // An interface without an address has a null ifa_addr, so the pointer is tested before its
        // family is read. Families other than IPv4 and IPv6, such as link-layer entries, do not
        // count.
        bool addressed = entry->ifa_addr && (entry->ifa_addr->sa_family == AF_INET ||
                                             entry->ifa_addr->sa_family == AF_INET6);
        reachable = up && !loopback && addressed;
    }
    ::freeifaddrs(list);
    return reachable ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Application::OpenURL(std::string_view url) {
    lastOpenedURL_ = std::string(url);
    Log::Line("OpenURL: " + lastOpenedURL_);
}

std::string Application::DefaultPersistentDataPath() {
    // Relative values are invalid by the XDG rules and must be ignored.
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        base = xdg;
    else
        base = HomeFolder() + "/.local/share";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    // Trailing slashes are gone by now except in a bare root: "/data/" gives "/data/Tovrin", and
    // "/" is emptied first to give "/Tovrin" rather than "//Tovrin".
    return (base == "/" ? "" : base) + "/Tovrin";
}

}  // namespace zindle
