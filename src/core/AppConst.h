#pragma once
// Application constants and the few process-wide settings that scripts may change.

#include <string>

namespace zindle {
class DeploymentSettings;
}

namespace tovrin {

class AppConst {
  public:
    static constexpr bool DebugMode = false;
    static constexpr bool ExampleMode = false;
    /// Scripts are source text, not precompiled bytes.
    static constexpr bool LuaByteMode = false;
    /// Scripts are read from script bundles.
    static constexpr bool LuaBundleMode = true;
    static constexpr int TimerInterval = 2;
    static constexpr int GameFrameRate = 60;
    static constexpr const char* AppName = "Tovrin";
    static constexpr const char* LuaTempDir = "Lua/";
    static constexpr const char* AppPrefix = "Tovrin_";
    static constexpr const char* ExtName = ".zindle3d";
    static constexpr const char* AssetDir = "StreamingAssets";

    /// Deployment keys of the two addresses the constants are built from.
    static constexpr const char* VersionServiceKey = "versionServiceUrl";
    static constexpr const char* ContentServerKey = "contentServerUrl";

    /// The version service's address followed by "/version/info?".
    static const std::string& VersionUrl() { return versionUrl_; }
    /// The engine's application data path followed by "/Tovrin".
    static std::string FrameworkRoot();

    // Process-wide settings, readable and writable by scripts; they start at their defaults on
    // every process start and nothing stores them.
    static bool UpdateMode;
    /// The content server's address followed by "/StreamingAssets/".
    static std::string WebUrl;
    static std::string UserId;
    static int SocketPort;
    static std::string SocketAddress;

    /// Puts every setting back to its default and takes the addresses from the deployment
    /// settings. Called once at process start (and by tests).
    static void Configure(const zindle::DeploymentSettings& deployment);

  private:
    static std::string versionUrl_;
};

}  // namespace tovrin
