#pragma once
// Packs SRC/bundles/ into asset bundles and their manifest. Every folder below bundles/ that
// holds files is one bundle: its path relative to bundles/, lower-cased, plus ".zindle3d"
// (bundles/UI/Bag/ becomes ui/bag.zindle3d); each file is an entry under its own file name.
// Templates (*.prefab.json, *.scene.json) and materials (*.mat.json) that name an asset of
// another bundle make that bundle a dependency. The manifest bundle StreamingAssets records
// every bundle's path, MD5 of its bytes and dependencies, direct and transitive.
//
// Refused, before anything is written: a file directly in bundles/, a bundle under lua/ (the
// script bundles' folder), two files that give the same entry or the same asset name and kind
// in one bundle, a reference to an asset that no bundle (or resources/) holds, unreadable
// templates or materials, and bundles that depend on each other in a cycle.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pack/PackStep.h"
#include "platform/resource/AssetKind.h"

namespace tovrin::pack {

class AssetBundlePacker : public PackStep {
  public:
    /// A progress line is written after every this many asset files read.
    static constexpr std::size_t kProgressEvery = 200;

    /// The bundle path of a folder relative to bundles/ ("UI/Bag" is "ui/bag.zindle3d").
    static std::string BundlePathForFolder(std::string_view folder);

    void Prepare(const PackContext& context) override;
    std::vector<std::filesystem::path> OwnedFolders() const override;
    void Write(const PackContext& context) override;
    std::string Summary() const override;

  private:
    struct Asset {
        std::string entry;  // file name inside the bundle
        std::string shown;  // "bundles/UI/Bag/BagPanel.prefab.json", for messages
        std::string bytes;
    };
    struct Bundle {
        std::vector<Asset> assets;  // sorted by entry
        std::set<std::string> names;
        // Bundles this one refers to, each with the first file that made it a dependency.
        std::map<std::string, std::string> dependencies;
        std::vector<std::string> allDependencies;
    };

    void ReadAssets(const PackContext& context);
    void CheckNames() const;
    void LinkReferences(const PackContext& context);
    void OrderDependencies();
    void Visit(const std::string& path, std::vector<std::string>& stack,
               std::set<std::string>& done);

    bool present_ = false;
    std::size_t assetCount_ = 0;
    // Keyed by bundle path, so bundles are written and listed in one stable order.
    std::map<std::string, Bundle> bundles_;
};

}  // namespace tovrin::pack
