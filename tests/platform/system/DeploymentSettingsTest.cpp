/*
 * Checks how DeploymentSettings::Load turns a base folder into a set of keys and values read from
 * config/deployment.json below it. A missing file gives an empty set whose getters hand back their
 * fallback, while a malformed file, or a folder in its place, throws DeploymentSettingsError.
 * GetString and GetInt convert between text and number where the value allows it, and Describe
 * sums up the result by key names without the values.
 */
#include "platform/system/DeploymentSettings.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace zindle {

TEST(DeploymentSettingsTest, MissingFileMeansNoSettings) {
    tovrin::test::TempDir dir;
    auto settings = DeploymentSettings::Load(dir.Path());
    EXPECT_FALSE(settings.Has("versionServiceUrl"));
    EXPECT_EQ(settings.GetString("versionServiceUrl", "none"), "none");
    EXPECT_EQ(settings.GetInt("requestTime", -1), -1);
    EXPECT_EQ(settings.File(), dir.Path() / "config" / "deployment.json");
    EXPECT_NE(settings.Describe().find("not found"), std::string::npos);
}

TEST(DeploymentSettingsTest, ReadsTextsAndNumbersAndDescribesOnlyTheKeys) {
    tovrin::test::TempDir dir;
    dir.Write("config/deployment.json", R"({
        "versionServiceUrl": "http://127.0.0.1:8080",
        "requestTime": 1500000000,
        "clientId": "0123ABCD-0000-4000-8000-00000000ABCD",
        "aesKey": "s3cr3t-s3cr3t-s3cr3t-s3cr3t-abcd",
        "gameId": "1002",
        "ratio": 0.5,
        "updateMode": true
    })");
    auto settings = DeploymentSettings::Load(dir.Path());
    EXPECT_EQ(settings.GetString("versionServiceUrl"), "http://127.0.0.1:8080");
    EXPECT_EQ(settings.GetInt("requestTime"), 1500000000);
    EXPECT_EQ(settings.GetString("requestTime"), "1500000000");
    EXPECT_EQ(settings.GetInt("gameId"), 1002);  // a text that is wholly a number
    // A value that is not wholly an integer gives the fallback instead of a partial parse:
    // "0123ABCD-..." must not read as 123, nor 0.5 as 0.
    EXPECT_EQ(settings.GetInt("clientId", -1), -1);
    EXPECT_EQ(settings.GetInt("ratio", -1), -1);
    EXPECT_EQ(settings.GetString("ratio"), "0.5");
    EXPECT_EQ(settings.GetString("updateMode"), "true");
    EXPECT_TRUE(settings.Has("aesKey"));
    EXPECT_FALSE(settings.Has("contentServerUrl"));

    std::string described = settings.Describe();
    // The keys come in the order of the file; sorted by name, aesKey would stand first.
    EXPECT_NE(described.find("versionServiceUrl, requestTime, clientId, aesKey, gameId"),
              std::string::npos)
        << described;
    // Each fragment occurs in a value written above, so finding one would mean that Describe leaks
    // values, the aesKey among them.
    for (const char* value : {"s3cr3t", "127.0.0.1", "0123ABCD", "1500000000"})
        EXPECT_EQ(described.find(value), std::string::npos) << value;
}

TEST(DeploymentSettingsTest, MalformedFileThrowsNamingTheFileAndTheProblem) {
    struct Case {
        const char* content;
        const char* problem;
    };
    // An empty file counts as malformed, unlike a missing one, and a list or a null is refused
    // even under a known key.
    const Case cases[] = {
        {R"({"versionServiceUrl": "http://x",)", "not valid JSON"},
        {"", "not valid JSON"},
        {R"(["http://x"])", "top level that is not an object"},
        {R"("http://x")", "top level that is not an object"},
        {R"({"adUnits": ["a", "b"]})", "\"adUnits\" that is not a text or a number"},
        {R"({"socialAppId": null})", "\"socialAppId\" that is not a text or a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        tovrin::test::TempDir dir;
        auto file = dir.Write("config/deployment.json", c.content);
        try {
            DeploymentSettings::Load(dir.Path());
            // Reached only when Load returns normally. Catching by hand, instead of with
            // EXPECT_THROW, keeps the message for the checks below.
            ADD_FAILURE() << "no error";
        } catch (const DeploymentSettingsError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

TEST(DeploymentSettingsTest, FolderInPlaceOfTheFileThrows) {
    tovrin::test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "config" / "deployment.json");
    EXPECT_THROW(DeploymentSettings::Load(dir.Path()), DeploymentSettingsError);
}

}  // namespace zindle
