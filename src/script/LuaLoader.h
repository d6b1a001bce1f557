#pragma once
// The script-file reader: every script is read out of a script bundle registered by key.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/resource/BundleArchive.h"

namespace zindle::lua {
class ScriptHost;
}

namespace tovrin {

class LuaLoader {
  public:
    /// Where a script name is looked for.
    struct Entry {
        std::string bundleKey;
        std::string entryName;
    };

    /// Makes itself the host's one file reader, replacing any earlier one. The host must
    /// outlive the loader's use by it.
    explicit LuaLoader(zindle::lua::ScriptHost& host);

    /// The bundle key and entry of a script name ("Logic/Game" is entry Game.lua.bytes of bundle
    /// lua_logic; "Main.lua" is Main.lua.bytes of bundle lua).
    static Entry EntryFor(const std::string& name);
    /// The key of a bundle file: every "lua/" and ".zindle3d" removed, lower-cased.
    static std::string BundleKeyOf(const std::string& bundleName);

    /// Registers an opened script bundle under a key (a later one replaces an earlier one).
    void AddBundle(const std::string& key, std::unique_ptr<zindle::BundleArchive> bundle);
    bool HasBundle(const std::string& key) const { return bundles_.contains(key); }
    /// Folders for loose scripts; kept but not read while bundle mode is on (always).
    void AddSearchPath(std::string folder) { searchPaths_.push_back(std::move(folder)); }
    const std::vector<std::string>& SearchPaths() const { return searchPaths_; }

    /// The source of the script, or nothing when its bundle or entry is missing.
    std::optional<std::string> ReadFile(const std::string& name) const;

    /// Reading from bundles; set at construction and never cleared.
    const bool beZip = true;

  private:
    std::map<std::string, std::unique_ptr<zindle::BundleArchive>> bundles_;
    std::vector<std::string> searchPaths_;
};

}  // namespace tovrin
