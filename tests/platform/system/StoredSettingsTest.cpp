/*
 * Exercises a settings store against real files in a temporary folder that each test makes for
 * itself. Values are set through one instance, then checked through a second instance built on the
 * same path or by parsing the JSON on disk. Constructing an instance loads the file and a setter
 * writes it at once, so a test has to place its file before it builds the store, and can look at
 * the disk without calling Save. Where load errors matter, a LogCapture is opened before the
 * constructor, because the messages come while it runs.
 */
#include "platform/system/StoredSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "support/TempDir.h"

namespace zindle {

namespace {

// Gives bare names in the order of the directory iterator, which is unspecified, so comparing with
// a list of several names would need a sort first. Throws if the folder does not exist.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace

TEST(StoredSettingsTest, ValuesSurviveIntoASecondInstanceOnTheSameFile) {
    tovrin::test::TempDir dir;
    auto file = dir.Path() / "settings.json";
    {
        // The inner scope ends this instance before the next one loads, so what is read below came
        // from the file.
        StoredSettings settings(file);
        settings.SetInt("UnPackCode", 3);
        // The lowest int is spelled this way because 2147483648 does not fit an int, and the minus
        // sign applies only after the literal has been typed.
        settings.SetInt("negative", -2147483647 - 1);
        settings.SetString("udid", "A1B2-C3");
        settings.SetString("名字", "正在解包");
        settings.SetInt("switched", 1);
        // Setting a key again with the other kind replaces the value: the earlier 1 must not
        // linger as a number beside the text.
        settings.SetString("switched", "now a text");
        settings.SetString("gone", "x");
        settings.DeleteKey("gone");
    }
    StoredSettings again(file);
    EXPECT_EQ(again.GetInt("UnPackCode"), 3);
    EXPECT_EQ(again.GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(again.GetString("udid"), "A1B2-C3");
    EXPECT_EQ(again.GetString("名字"), "正在解包");
    EXPECT_EQ(again.GetString("switched"), "now a text");
    // A key holds one kind; reading it as the other gives the default.
    EXPECT_EQ(again.GetInt("switched", 7), 7);
    EXPECT_EQ(again.GetString("UnPackCode", "d"), "d");
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(again.GetInt("absent", 42), 42);
    EXPECT_EQ(again.GetString("absent"), "");

    again.DeleteAll();
    // A new instance shows that DeleteAll reached the disk and did not just empty the memory of
    // the old one.
    EXPECT_FALSE(StoredSettings(file).HasKey("UnPackCode"));
}

TEST(StoredSettingsTest, WritesLeaveOnlyTheWholeFileAndCreateItsFolder) {
    tovrin::test::TempDir dir;
    auto file = dir.Path() / "nested" / "deeper" / "settings.json";
    StoredSettings settings(file);
    EXPECT_FALSE(std::filesystem::exists(file));  // reading alone writes nothing
    // Each call rewrites the file, so a temporary file left behind by one of the 20 writes would
    // show in the folder listing.
    for (int i = 0; i < 20; ++i) settings.SetInt("k" + std::to_string(i), i);
    settings.DeleteKey("k0");

    EXPECT_EQ(FolderEntries(file.parent_path()), std::vector<std::string>{"settings.json"});
    auto document = nlohmann::json::parse(dir.Read("nested/deeper/settings.json"));
    // Twenty keys, k0 to k19, less the deleted k0.
    EXPECT_EQ(document.size(), 19u);
    EXPECT_EQ(document["k19"], 19);
}

TEST(StoredSettingsTest, ACorruptFileIsMovedAsideLoggedWithWhereAndReadAsEmpty) {
    struct Case {
        const char* content;
        const char* problem;
    };
    // Well-formed JSON apart from its depth, 10000 levels of arrays against a limit of 500, so
    // nothing but the depth check can reject it. The cases keep a pointer into this string, so it
    // has to outlive them.
    const std::string deep = "{\"k\": " + std::string(10000, '[') + std::string(10000, ']') + "}";
    const Case cases[] = {
        {deep.c_str(), "it nests arrays and objects deeper than 500 levels"},
        {"{\"UnPackCode\": 3", "not valid JSON"},
        {"", "not valid JSON"},
        {"[1, 2]", "top level is not an object"},
        {"\"text\"", "top level is not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        tovrin::test::TempDir dir;
        auto file = dir.Write("settings.json", c.content);
        // The name for the moved file is already taken, so the move has to replace the older copy;
        // the last check of the loop sees the new content there.
        dir.Write("settings.json.corrupt", "an older one");
        LogCapture log;
        StoredSettings settings(file);
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.problem));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "moved to \"" + file.string() + ".corrupt\""));
        // The cut-off case does hold this key with a 3, which must not be salvaged from the broken
        // text.
        EXPECT_FALSE(settings.HasKey("UnPackCode"));

        settings.SetInt("UnPackCode", 5);
        EXPECT_EQ(StoredSettings(file).GetInt("UnPackCode"), 5);
        EXPECT_EQ(dir.Read("settings.json.corrupt"), c.content);
    }
}

TEST(StoredSettingsTest, ValuesOfOtherKindsReadAsAbsentAndAreWrittenBackAsTheyWere) {
    tovrin::test::TempDir dir;
    auto file = dir.Write(
        "settings.json",
        R"({"good": 4, "text": "t", "float": 1.5, "big": 4294967296, "huge": 18446744073709551615, "list": [1, {"a": null}]})");
    LogCapture log;
    StoredSettings settings(file);
    EXPECT_EQ(settings.GetInt("good"), 4);
    EXPECT_EQ(settings.GetString("text"), "t");
    // The default -7 gives away a careless conversion: 1.5 would become 1, 4294967296 cut to 32
    // bits would be 0, and 18446744073709551615 would be -1.
    for (const char* key : {"float", "big", "huge", "list"}) {
        EXPECT_FALSE(settings.HasKey(key)) << key;
        EXPECT_EQ(settings.GetInt(key, -7), -7) << key;
    }
    // Changing one key writes the whole document again, so values the store cannot hand out have
    // to be kept from the load.
    settings.SetInt("good", 5);
    const auto written = nlohmann::json::parse(dir.Read("settings.json"));
    // Parsed documents are compared, so key order and spacing do not matter.
    EXPECT_EQ(
        written,
        nlohmann::json::parse(
            R"({"good": 5, "text": "t", "float": 1.5, "big": 4294967296, "huge": 18446744073709551615, "list": [1, {"a": null}]})"));
    // DeleteKey removes the entry even though HasKey denies it.
    settings.DeleteKey("list");
    EXPECT_FALSE(nlohmann::json::parse(dir.Read("settings.json")).contains("list"));
}

TEST(StoredSettingsTest, OnlyARegularFileIsRead) {
    tovrin::test::TempDir dir;
    const auto file = dir.Path() / "settings.json";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);  // opening it for reading would block
    LogCapture log;
    StoredSettings settings(file);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a regular file"));
    settings.SetInt("UnPackCode", 1);
    // The write has put a regular file in place of the pipe; writing into the pipe would have left
    // it there.
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(StoredSettings(file).GetInt("UnPackCode"), 1);
}

TEST(StoredSettingsTest, FailedWriteIsLoggedKeptInMemoryAndSavedLater) {
    tovrin::test::TempDir dir;
    // A file where the folder should be blocks the write even for a privileged user.
    dir.Write("blocked", "not a folder");
    auto file = dir.Path() / "blocked" / "settings.json";
    LogCapture log;
    StoredSettings settings(file);

    EXPECT_NO_THROW(settings.SetString("StartPageTime", "1700000000"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be written to \"" + file.string()));
    EXPECT_EQ(settings.GetString("StartPageTime"), "1700000000");
    // Still blocked, so Save reports the failure by its result instead of throwing.
    EXPECT_FALSE(settings.Save());

    std::filesystem::remove(dir.Path() / "blocked");
    // With the blocking file gone, Save creates the folder and writes the value that had stayed in
    // memory.
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(StoredSettings(file).GetString("StartPageTime"), "1700000000");
}

TEST(StoredSettingsTest, UnreadableFileIsLoggedAndReadAsEmpty) {
    tovrin::test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "settings.json");  // a folder, not a file
    LogCapture log;
    StoredSettings settings(dir.Path() / "settings.json");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be read"));
    EXPECT_FALSE(settings.HasKey("anything"));
}

TEST(StoredSettingsTest, TextThatIsNotUtf8IsCleanedTheSameInMemoryAndOnDisk) {
    tovrin::test::TempDir dir;
    auto file = dir.Path() / "settings.json";
    LogCapture log;
    StoredSettings settings(file);
    // The byte 0xff occurs in no valid UTF-8 text.
    EXPECT_NO_THROW(settings.SetString("raw", "a\xff"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not valid UTF-8"));
    // The bad byte is replaced by U+FFFD, which takes three bytes in UTF-8.
    EXPECT_EQ(settings.GetString("raw"), "a\xEF\xBF\xBD");
    EXPECT_EQ(StoredSettings(file).GetString("raw"), settings.GetString("raw"));
}

}  // namespace zindle
