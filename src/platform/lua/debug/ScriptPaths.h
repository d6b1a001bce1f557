#pragma once
// How the debugger names scripts on both sides. The runtime names a chunk by the script name it
// was read by ("@Logic/Game" from require, "@Main.lua" from a file run); an editor names files by
// their path on disk. Both meet at the script's path below the scripts' folder
// ("Logic/Game.lua").

#include <string>
#include <string_view>

namespace zindle::lua {

class ScriptPaths {
  public:
    /// `scriptsRoot`: the folder the scripts were packed from (<SRC>/scripts) when the player
    /// runs a source tree; empty for packed content, whose scripts have no file on disk.
    explicit ScriptPaths(std::string scriptsRoot = "");

    /// The script path of a chunk source ("@Logic/Game" is "Logic/Game.lua"); empty for a chunk
    /// that is no script ("=chunk", "[C]").
    static std::string ScriptOfChunk(std::string_view source);
    /// The path shown to the client: below the scripts' root when there is one, else the
    /// script path itself.
    std::string ClientPath(const std::string& script) const;
    /// The script a client's path names: the rest of a path below the root; else what follows
    /// the last "scripts/" folder in it; else the path itself, relative.
    std::string ScriptOfClientPath(std::string_view path) const;

  private:
    std::string root_;
};

}  // namespace zindle::lua
