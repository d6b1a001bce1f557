#pragma once
// Packs SRC/scripts/ into the script bundles under StreamingAssets/lua/. A script at the top of
// scripts/ goes to bundle "lua"; a script in folder F goes to bundle "lua_" + F lower-cased with
// every "/" turned into "_"; its entry is the file name plus ".bytes". These are exactly the
// names the script loader asks for, and only the bundles the script manager registers are
// accepted: a script anywhere else could never be loaded, so it is refused rather than packed.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "pack/PackStep.h"

namespace tovrin::pack {

class ScriptBundlePacker : public PackStep {
  public:
    /// The bundle keys the script manager registers, in its registration order.
    static const std::vector<std::string>& KnownBundleKeys();
    /// The bundle key of a folder given relative to scripts/ with "/" separators ("" = the top).
    static std::string BundleKeyForFolder(std::string_view folder);
    /// The entry name of a script file name: "Game.lua" is "Game.lua.bytes".
    static std::string EntryNameFor(std::string_view fileName);
    /// The bundle's path relative to StreamingAssets: "lua/" + key + ".zindle3d".
    static std::string BundlePathFor(std::string_view key);

    void Prepare(const PackContext& context) override;
    std::vector<std::filesystem::path> OwnedFolders() const override;
    void Write(const PackContext& context) override;
    std::string Summary() const override;

  private:
    struct Script {
        std::string entry;
        std::string shown;  // "scripts/Logic/Game.lua", for messages
        std::string bytes;
    };

    void Refuse(const std::vector<std::string>& folders) const;
    void AddScript(const std::string& key, Script script);

    // Keyed by bundle key, so bundles are written in one stable order.
    std::map<std::string, std::vector<Script>> bundles_;
    std::size_t scriptCount_ = 0;
};

}  // namespace tovrin::pack
