// docs/first-script.md cannot rot: its files are written into an empty folder, its commands run
// there with the real player, and the log it shows must come out of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunCommand.h"
#include "support/TempDir.h"

namespace tovrin::test {
namespace {

namespace fs = std::filesystem;

struct GuideBlock {
    std::string info;  // the fence's info string ("lua file=scripts/Main.lua", "sh", "text log")
    std::string text;
};

std::vector<GuideBlock> FencedBlocks(const fs::path& page) {
    std::ifstream in(page);
    std::vector<GuideBlock> blocks;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.starts_with("```")) {
            if (!inside) blocks.push_back({line.substr(3), ""});
            inside = !inside;
        } else if (inside) {
            blocks.back().text += line + "\n";
        }
    }
    return blocks;
}

// The value of "file=PATH" in an info string, or empty.
std::string FileOf(const std::string& info) {
    const auto at = info.find("file=");
    return at == std::string::npos ? "" : info.substr(at + 5, info.find(' ', at) - (at + 5));
}

TEST(FirstScriptGuideTest, TheGuidesFilesAndCommandsGiveTheLogItShows) {
    const auto blocks = FencedBlocks(fs::path(TOVRIN_SOURCE_DIR) / "docs/first-script.md");
    TempDir work;
    const fs::path hello = work.Path() / "hello";
    const std::string environment = "env TOVRIN=" + Quoted(TOVRIN_SOURCE_DIR) +
                                    " XDG_CACHE_HOME=" + Quoted((work.Path() / "cache").string()) +
                                    " XDG_DATA_HOME=" + Quoted((work.Path() / "data").string());
    std::vector<std::string> files;
    int commands = 0;
    int logs = 0;
    std::string output;  // of the last command
    for (const GuideBlock& block : blocks) {
        SCOPED_TRACE("the block ```" + block.info + "\n" + block.text.substr(0, 200));
        if (const std::string file = FileOf(block.info); !file.empty()) {
            fs::create_directories((hello / file).parent_path());
            std::ofstream(hello / file) << block.text;
            files.push_back(file);
        } else if (block.info == "sh") {
            // Where a reader is: in hello/ once the first command has made it.
            const fs::path where = fs::exists(hello) ? hello : work.Path();
            const auto result = RunCommand("cd " + Quoted(where.string()) + " && " + environment +
                                           " sh -e -c " + Quoted(block.text));
            ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
            output = result.out + result.err;
            ++commands;
        } else if (block.info == "text log") {
            std::istringstream expected(block.text);
            std::string line;
            std::size_t from = 0;
            while (std::getline(expected, line)) {
                const auto at = output.find(line, from);
                ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\n"
                                                 << output;
                from = at + line.size();
            }
            ++logs;
        }
    }
    // The guide keeps its parts: the entry points, the panel and its template, a checked run,
    // the stubs.
    for (const char* file :
         {"scripts/Main.lua", "scripts/Logic/Game.lua", "scripts/Logic/Hello.lua",
          "bundles/UI/Hello/HelloPanel.prefab.json", "close.txt", ".luarc.json"}) {
        EXPECT_NE(std::find(files.begin(), files.end(), file), files.end()) << file;
    }
    EXPECT_EQ(commands, 3);
    EXPECT_EQ(logs, 1);
    EXPECT_TRUE(fs::exists(hello / ".lua-stubs/Quellan.lua")) << "the stubs command ran";
}

}  // namespace
}  // namespace tovrin::test
