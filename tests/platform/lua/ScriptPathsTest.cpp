/*
 * Checks how Lua chunk names and the file paths of a client are both turned into one script path
 * relative to the scripts folder, and how a script path is turned back into a client path.
 */
#include "platform/lua/debug/ScriptPaths.h"

#include <gtest/gtest.h>

namespace zindle::lua {
namespace {

TEST(ScriptPathsTest, ChunksAndClientPathsMeetAtTheScriptPath) {
    const struct {
        const char* chunk;
        const char* script;
    } chunks[] = {
        {"@Logic/Game", "Logic/Game.lua"},  // require
        {"@Main.lua", "Main.lua"},          // a file run
        {"@ZindleBase", "ZindleBase.lua"},
        {"@Common/./stdlib/List", "Common/stdlib/List.lua"},
        {"=evaluate", ""},
        {"[C]", ""},
        {"@", ""},
    };
    // Only names beginning with '@' stand for files. The .lua ending is added when absent and not
    // doubled, and "./" parts drop out.
    for (const auto& c : chunks)
        EXPECT_EQ(ScriptPaths::ScriptOfChunk(c.chunk), c.script) << c.chunk;

    // The folder is normalized too, so its "./" and closing slash don't show in client paths.
    const ScriptPaths source("/home/me/game/./scripts/");
    EXPECT_EQ(source.ClientPath("Logic/Game.lua"), "/home/me/game/scripts/Logic/Game.lua");
    const ScriptPaths packed;
    EXPECT_EQ(packed.ClientPath("Logic/Game.lua"), "Logic/Game.lua");
    const struct {
        const ScriptPaths* paths;
        const char* client;
        const char* script;
    } clients[] = {
        {&source, "/home/me/game/scripts/Logic/Game.lua", "Logic/Game.lua"},
        {&source, "/home/me/game/scripts/../scripts/Main.lua", "Main.lua"},
        // Another checkout of the same game, or packed content: by its scripts folder.
        {&source, "/elsewhere/scripts/Logic/Game.lua", "Logic/Game.lua"},
        {&packed, "/work/content/scripts/Logic/Game.lua", "Logic/Game.lua"},
        {&packed, "/a/scripts/b/scripts/C.lua", "C.lua"},
        {&packed, "/a/myscripts/C.lua", "a/myscripts/C.lua"},
        {&packed, "Logic/Game.lua", "Logic/Game.lua"},
    };
    // The last folder named exactly scripts wins, so /a/scripts/b/scripts/C.lua gives C.lua.
    // myscripts doesn't count, and that path just loses its leading slash.
    for (const auto& c : clients)
        EXPECT_EQ(c.paths->ScriptOfClientPath(c.client), c.script) << c.client;
}

}  // namespace
}  // namespace zindle::lua
