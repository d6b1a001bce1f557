/*
 * Checks helpers that derive folder paths from the platform, read text files and report the
 * network state. Paths and network state depend on the application service of the fixture's
 * engine, so the tests set its values first and then compare what the helpers return.
 */
#include "core/Util.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/system/Application.h"
#include "support/SystemFixture.h"

namespace tovrin {
namespace {

using zindle::RuntimePlatform;

class UtilFoldersTest : public test::SystemFixture {
  protected:
    // Both base folders are the same for every platform, so differences between the cases come
    // from the platform rules alone.
    void Place(RuntimePlatform platform) {
        auto& app = zindle::Application::Of(engine());
        app.setPlatform(platform);
        app.setDataPath("/apps/game/Data");
        app.setPersistentDataPath("/home/p/.local/share/Tovrin");
    }
};

TEST_F(UtilFoldersTest, FoldersFollowThePlatformRules) {
    struct Case {
        RuntimePlatform platform;
        std::string data, content, bundles;
    };
    // The editor's bundle address is built from the working directory and not from the data path,
    // so the expected text has to be computed at run time.
    const std::string cwd = std::filesystem::current_path().string();
    const Case cases[] = {
        {RuntimePlatform::Android, "/home/p/.local/share/Tovrin/tovrin/",
         "jar:file:///apps/game/Data!/assets/", "file:////home/p/.local/share/Tovrin/tovrin/"},
        {RuntimePlatform::IPhonePlayer, "/home/p/.local/share/Tovrin/tovrin/",
         "/apps/game/Data/Raw/", "file:////home/p/.local/share/Tovrin/tovrin/"},
        {RuntimePlatform::OSXEditor, "/apps/game/tovrin/", "/apps/game/Data/StreamingAssets/",
         "file://" + cwd + "/Assets/StreamingAssets/"},
        {RuntimePlatform::WindowsPlayer, "c:/tovrin/", "/apps/game/Data/StreamingAssets/",
         "file:///apps/game/Data/StreamingAssets/"},
        // The Linux player keeps its data under the persistent data path, as a phone does.
        {RuntimePlatform::LinuxPlayer, "/home/p/.local/share/Tovrin/tovrin/",
         "/apps/game/Data/StreamingAssets/", "file:////home/p/.local/share/Tovrin/tovrin/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        Place(c.platform);
        EXPECT_EQ(Util::DataPath(), c.data);
        EXPECT_EQ(Util::AppContentPath(), c.content);
        EXPECT_EQ(Util::GetRelativePath(), c.bundles);
    }
}

TEST_F(UtilFoldersTest, GetFileTextReadsWholeFileAndReportsMissingOnes) {
    auto file = appData.Write("a/b.txt", "line1\r\n第二行\n");
    // The carriage return, the final newline and the multi-byte characters have to come back
    // unchanged, so the file must be read without newline translation or trimming.
    EXPECT_EQ(Util::GetFileText(file.string()), "line1\r\n第二行\n");
    // A missing file gives an empty string and an error in the log, so the result alone does not
    // tell it from an empty file.
    EXPECT_EQ(Util::GetFileText(appData.Str() + "/missing.txt"), "");
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, "missing.txt"));
}

TEST_F(UtilFoldersTest, NetworkFactsFollowReachability) {
    auto& app = zindle::Application::Of(engine());
    using zindle::NetworkReachability;
    app.setInternetReachability(NetworkReachability::NotReachable);
    EXPECT_FALSE(Util::NetAvailable());
    EXPECT_FALSE(Util::IsWifi());
    // Carrier data counts as a network but not as Wi-Fi, which is the one state where the two
    // answers differ.
    app.setInternetReachability(NetworkReachability::ViaCarrierDataNetwork);
    EXPECT_TRUE(Util::NetAvailable());
    EXPECT_FALSE(Util::IsWifi());
    app.setInternetReachability(NetworkReachability::ViaLocalAreaNetwork);
    EXPECT_TRUE(Util::IsWifi());
}

}  // namespace
}  // namespace tovrin
