/*
 * Pins down how script folders map to bundle names: "lua" for the root, otherwise "lua_" plus the
 * folder, with slashes turned into underscores and ASCII letters lower-cased.
 */
#include "platform/lua/ScriptBundles.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zindle::lua {
namespace {

TEST(ScriptBundlesTest, FoldersMapToBundleKeysAndFilesToEntries) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "lua"},
        {"Logic", "lua_logic"},
        {"Common/stdlib", "lua_common_stdlib"},
        {"Common/a_star", "lua_common_a_star"},
        {"3rd/cjson", "lua_3rd_cjson"},
        {"System/Reflection", "lua_system_reflection"},
        {"ZindleEngine", "lua_zindleengine"},
        {"Foo/Bar", "lua_foo_bar"},
        {"Ünï", "lua_Ünï"},  // ASCII lower-casing only: other bytes pass through
    };
    for (const auto& [folder, key] : cases) {
        EXPECT_EQ(ScriptBundleKeyForFolder(folder), key) << folder;
    }
    EXPECT_EQ(ScriptBundleEntryFor("Game.lua"), "Game.lua.bytes");
    EXPECT_EQ(ScriptBundlePathFor("lua_logic"), "lua/lua_logic.zindle3d");
    EXPECT_TRUE(IsScriptBundleKey("lua_3rd_cjson"));
    // Foo/Bar maps to this key above, yet it is not a listed bundle: deriving a key does not mean
    // that a bundle exists.
    EXPECT_FALSE(IsScriptBundleKey("lua_foo_bar"));
    EXPECT_EQ(kScriptBundleKeys.front(), "lua");
    EXPECT_EQ(kScriptBundleKeys.back(), "lua_3rd_cjson");
}

}  // namespace
}  // namespace zindle::lua
