/*
 * Exercises the defaults, derived paths and overrides of Application. Some values depend on the
 * machine, such as the host name and the network state, so the tests compare them with a second
 * lookup instead of a fixed text. ScopedEnv changes the environment of the whole process, so the
 * scope of each instance decides what a path check sees.
 */
#include "platform/system/Application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/base/Log.h"

namespace zindle {

namespace {

/// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because a later setenv or unsetenv may invalidate what getenv
        // returned.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    // An empty optional means that the variable did not exist, so it is removed again and not set
    // to an empty text.
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    // Kept as a pointer, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(ApplicationTest, DefaultsDescribeAPortraitDesktopPlayer) {
    Application app;
    EXPECT_EQ(app.platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(app.isMobilePlatform());
    EXPECT_FALSE(app.isEditor());
    EXPECT_EQ(app.targetFrameRate(), -1);
    EXPECT_EQ(app.sleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_EQ(app.screenWidth(), 1080);
    EXPECT_EQ(app.screenHeight(), 1920);
    EXPECT_EQ(app.persistentDataPath(), Application::DefaultPersistentDataPath());
    EXPECT_FALSE(app.deviceModel().empty());
    // Zero-filled and passed one byte short, so the text still ends in a null if gethostname cuts
    // a long name without adding one.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    EXPECT_EQ(app.deviceName(), host);
}

TEST(ApplicationTest, PlatformKinds) {
    struct Case {
        RuntimePlatform platform;
        bool mobile;
        bool editor;
    };
    const Case cases[] = {
        {RuntimePlatform::OSXEditor, false, true},
        {RuntimePlatform::OSXPlayer, false, false},
        {RuntimePlatform::WindowsPlayer, false, false},
        {RuntimePlatform::WindowsEditor, false, true},
        {RuntimePlatform::IPhonePlayer, true, false},
        {RuntimePlatform::Android, true, false},
        {RuntimePlatform::LinuxPlayer, false, false},
        {RuntimePlatform::LinuxEditor, false, true},
    };
    // Pins the number at compile time, so renumbering this entry breaks the build.
    static_assert(static_cast<int>(RuntimePlatform::OSXEditor) == 0);
    Application app;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        app.setPlatform(c.platform);
        EXPECT_EQ(app.platform(), c.platform);
        EXPECT_EQ(app.isMobilePlatform(), c.mobile);
        EXPECT_EQ(app.isEditor(), c.editor);
    }
}

TEST(ApplicationTest, StreamingAssetsFollowTheDataPathUntilFixed) {
    Application app;
    app.setDataPath("/opt/game");
    EXPECT_EQ(app.streamingAssetsPath(), "/opt/game/StreamingAssets");
    app.setDataPath("/srv/other");
    EXPECT_EQ(app.streamingAssetsPath(), "/srv/other/StreamingAssets");
    app.setStreamingAssetsPath("/packed");
    // Does not touch the fixed path but is remembered: /again shows up once the path follows the
    // data path again.
    app.setDataPath("/again");
    EXPECT_EQ(app.streamingAssetsPath(), "/packed");
    app.setStreamingAssetsPath("");
    EXPECT_EQ(app.streamingAssetsPath(), "/again/StreamingAssets");
}

TEST(ApplicationTest, ReachabilityOverrideWinsUntilCleared) {
    Application app;
    app.setInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(app.internetReachability(), NetworkReachability::NotReachable);
    app.setInternetReachability(NetworkReachability::ViaCarrierDataNetwork);
    EXPECT_EQ(app.internetReachability(), NetworkReachability::ViaCarrierDataNetwork);
    app.setInternetReachability(std::nullopt);
    // The detected value differs between machines, so the expected one comes from the same
    // detection.
    EXPECT_EQ(app.internetReachability(), Application::DetectInternetReachability());
}

TEST(ApplicationTest, OpenUrlRecordsAndLogsWithoutABrowser) {
    Application app;
    EXPECT_EQ(app.lastOpenedURL(), "");
    LogCapture log;
    app.OpenURL("https://example.org/app?id=1");
    EXPECT_EQ(app.lastOpenedURL(), "https://example.org/app?id=1");
    // Compares the whole list, so a second line logged by OpenURL would fail the test.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"OpenURL: https://example.org/app?id=1"});
}

TEST(ApplicationTest, DefaultPersistentDataPathFollowsTheXdgRules) {
    // Stays in force to the end of the test, while each inner block puts XDG_DATA_HOME back before
    // the next value is set.
    ScopedEnv home("HOME", "/home/player");
    {
        // The trailing slash must not be doubled when the folder name is added.
        ScopedEnv xdg("XDG_DATA_HOME", "/data/share/");
        EXPECT_EQ(Application::DefaultPersistentDataPath(), "/data/share/Tovrin");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/share");  // invalid: ignored
        EXPECT_EQ(Application::DefaultPersistentDataPath(), "/home/player/.local/share/Tovrin");
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(Application::DefaultPersistentDataPath(), "/home/player/.local/share/Tovrin");
}

TEST(ApplicationTest, ScreenSizeMustBePositive) {
    Application app;
    app.setScreenSize(720, 1280);
    EXPECT_EQ(app.screenWidth(), 720);
    EXPECT_EQ(app.screenHeight(), 1280);
    // Zero is refused like a negative number, and after both failures the width still reads 720.
    EXPECT_THROW(app.setScreenSize(0, 1280), std::invalid_argument);
    EXPECT_THROW(app.setScreenSize(720, -1), std::invalid_argument);
    EXPECT_EQ(app.screenWidth(), 720);
}

}  // namespace zindle
