#pragma once
// Packs SRC/scripts/ into the script bundles under StreamingAssets/lua/, by the naming rule the
// script loader reads with (platform/lua/ScriptBundles.h). Only the bundles the script manager
// registers are accepted: a script anywhere else could never be loaded, so it is refused rather
// than packed.

#include <map>
#include <string>
#include <vector>

#include "pack/PackStep.h"

namespace tovrin::pack {

class ScriptBundlePacker : public PackStep {
  public:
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
