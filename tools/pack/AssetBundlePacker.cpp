/*
 * Turns the folders below bundles/ into asset bundles and adds a manifest bundle listing their
 * hashes and dependencies. Prepare() does the reading and checking and must run before Write(): it
 * loads the files into bundles_, checks their names, follows the references inside them and orders
 * the dependencies. Bad names, missing references and cycles therefore end in a PackError before
 * Write() puts out its first bundle. bundles_, keyed by bundle path, is the state these steps
 * share, and each step relies on what the one before it filled in. The file contents stay in
 * memory from Prepare() to Write().
 */
#include "pack/AssetBundlePacker.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "pack/Counted.h"
#include "pack/FileTree.h"
#include "pack/PackError.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/base/Hash128.h"
#include "platform/graphics/Material.h"
#include "platform/resource/AssetBundle.h"
#include "platform/resource/AssetBundleManifest.h"
#include "platform/resource/BundleWriter.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/skeleton/SkeletonData.h"

namespace fs = std::filesystem;

namespace tovrin::pack {
namespace {

// The separator goes in once something has been written, so one part stands alone and an empty
// list gives an empty string.
std::string Joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty()) joined += separator;
        joined += part;
    }
    return joined;
}

// The length check keeps text.end() - suffix.size() inside the text. The casts are needed because
// std::tolower is undefined for negative values, which a plain char can hold.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// A named asset inside a file, with where it is named, for messages.
struct Reference {
    zindle::AssetRef asset;
    std::string where;  // " (object \"Panel/Icon\", field \"sprite\")", or ""
};

// The sprites a skeleton's attachments show, each named by its member path.
void AddSkeletonReferences(const zindle::SkeletonData& skeleton, std::vector<Reference>& found) {
    // A skin's slots match the skeleton's by index, which is where the slot name comes from. An
    // attachment "face" in slot "head" of skin "base" is named skins.base.head.face.sprite.
    for (const auto& [skinName, skin] : skeleton.Skins()) {
        for (std::size_t slot = 0; slot < skin.slots.size(); ++slot) {
            for (const auto& [name, attachment] : skin.slots[slot]) {
                found.push_back({attachment.sprite, " (field \"skins." + skinName + "." +
                                                        skeleton.Slots()[slot].name + "." + name +
                                                        ".sprite\")"});
            }
        }
    }
}

// The references a template, material, animation clip, controller or skeleton names; other
// files name none.
std::vector<Reference> ReferencesOf(const std::string& entry, const std::string& shown,
                                    const std::string& bytes) {
    // The entry's file name alone decides which parser reads the bytes; shown serves only to name
    // the file in messages. Parser errors leave as PackError, so a broken file stops the packing
    // here.
    std::vector<Reference> found;
    try {
        if (EndsWithIgnoringCase(entry, ".prefab.json") ||
            EndsWithIgnoringCase(entry, ".scene.json")) {
            zindle::Json document = zindle::SceneFile::Parse(bytes, shown);
            for (auto& named : zindle::SceneFile::ListAssetReferences(document, shown)) {
                found.push_back({std::move(named.asset), " (object \"" + named.objectPath +
                                                             "\", field \"" + named.field + "\")"});
            }
        } else if (zindle::AssetKindOfFile(entry) == zindle::AssetKind::Material) {
            auto description = zindle::MaterialDescription::Parse(bytes, shown);
            // A material without a texture is allowed and names nothing.
            if (!description.texture.IsEmpty())
                found.push_back({description.texture, " (texture)"});
        } else if (zindle::AssetKindOfFile(entry) == zindle::AssetKind::AnimationClip) {
            auto clip = zindle::AnimationClipDescription::Parse(bytes, shown);
            for (std::size_t i = 0; i < clip.sprites.size(); ++i) {
                for (std::size_t k = 0; k < clip.sprites[i].keys.size(); ++k) {
                    // Indexes count from 0, so the third key of the first sprite track reads
                    // sprites[0].keys[2].sprite.
                    found.push_back({clip.sprites[i].keys[k].value,
                                     " (field \"sprites[" + std::to_string(i) + "].keys[" +
                                         std::to_string(k) + "].sprite\")"});
                }
            }
        } else if (zindle::AssetKindOfFile(entry) == zindle::AssetKind::AnimatorController) {
            auto controller = zindle::AnimatorController::Parse(bytes, shown);
            for (std::size_t i = 0; i < controller->states.size(); ++i) {
                // A state may have no clip; it then adds no reference.
                const auto& ref = controller->states[i].clipRef;
                if (!ref.IsEmpty())
                    found.push_back({ref, " (field \"states[" + std::to_string(i) + "].clip\")"});
            }
        } else if (zindle::AssetKindOfFile(entry) == zindle::AssetKind::SkeletonData) {
            AddSkeletonReferences(*zindle::SkeletonData::Parse(bytes, shown), found);
        }
    } catch (const std::exception& error) {
        // Scene, material, clip, controller and skeleton file errors start with the file's name.
        throw PackError(error.what());
    }
    return found;
}

// Whether resources/ holds an asset at `path` ("Loading/Bar"), as the packaged resources
// would find it at run time.
bool ResourceExists(const fs::path& root, const std::string& path) {
    // References carry no file extension, so the folder is listed and each file's asset name
    // compared. "Loading/Bar" looks in resources/Loading for a file whose asset name is Bar; a
    // path without a slash looks in resources/ itself. Subfolders are not searched.
    std::size_t slash = path.rfind('/');
    fs::path folder = slash == std::string::npos ? root : root / path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A missing or unreadable folder sets the error code and ends the loop, so the answer is false
    // and no exception is thrown.
    std::error_code failed;
    for (fs::directory_iterator it(folder, failed), end; !failed && it != end;
         it.increment(failed)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored) &&
            zindle::AssetNameOfFile(it->path().filename().string()) == name)
            return true;
    }
    return false;
}

}  // namespace

std::string AssetBundlePacker::BundlePathForFolder(std::string_view folder) {
    return zindle::AssetBundle::PathForName(folder);
}

void AssetBundlePacker::Prepare(const PackContext& context) {
    // Clears what an earlier Prepare() left, so the packer can be used again without mixing two
    // sources.
    present_ = false;
    assetCount_ = 0;
    bundles_.clear();
    fs::path root = context.source / "bundles";
    std::error_code ignored;
    // The manifest is written even with no bundles: the boot loads it before anything else.
    present_ = true;
    // Returns with bundles_ empty and present_ true, so Write() still puts out the manifest on its
    // own.
    if (!fs::exists(root, ignored)) {
        context.notes << "note: no bundles/ folder, the manifest lists no bundles\n";
        return;
    }
    if (!fs::is_directory(root, ignored)) throw PackError("bundles: not a folder");
    // The order matters. CheckNames() needs the assets sorted, LinkReferences() looks names up in
    // all bundles and so needs every one read, and OrderDependencies() works on the dependencies
    // that linking found.
    ReadAssets(context);
    CheckNames();
    LinkReferences(context);
    OrderDependencies();
}

void AssetBundlePacker::ReadAssets(const PackContext& context) {
    fs::path root = context.source / "bundles";
    FolderListing listing = FileTree::List(root);
    // Anything that is not a regular file is noted and left out; it does not stop the packing.
    for (const std::string& other : listing.others) {
        context.notes << "skipped bundles/" << other << " (not a regular file)\n";
    }
    std::vector<std::string> loose;
    std::size_t read = 0;
    for (const std::string& file : listing.files) {
        std::string shown = "bundles/" + file;
        // The last slash divides bundle from entry: "ui/panel/Icon.png" becomes entry Icon.png in
        // the bundle for ui/panel. Files in ui itself belong to a different bundle.
        std::size_t slash = file.rfind('/');
        std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
        // Tested before the loose-file check, so a hidden file directly in bundles/ is skipped and
        // not reported as an error.
        if (name.starts_with('.')) {
            context.notes << "skipped " << shown << " (hidden file)\n";
            continue;
        }
        if (slash == std::string::npos) {
            // Collected, not thrown at once, so that one error names all the misplaced files.
            loose.push_back(shown);
            continue;
        }
        std::string path = BundlePathForFolder(file.substr(0, slash));
        // Checked on the finished bundle path, not the folder name, since the path decides where
        // the bundle is written.
        if (path.starts_with("lua/")) {
            throw PackError(shown + ": bundle " + path +
                            " would lie in lua/, the folder of the script bundles");
        }
        // The first file creates the bundle, so a folder holding only hidden files makes none.
        bundles_[path].assets.push_back({name, shown, FileTree::Read(root / file, shown)});
        ++assetCount_;
        if (++read % kProgressEvery == 0) {
            context.notes << "read " << read << " asset files into "
                          << Counted(bundles_.size(), "bundle") << " so far\n";
        }
    }
    if (!loose.empty()) {
        throw PackError(Joined(loose, ", ") +
                        ": an asset must lie in a folder below bundles/, which names its bundle");
    }
    for (auto& [path, bundle] : bundles_) {
        // Sorting by entry puts equal entries next to each other, which CheckNames() relies on,
        // and fixes the order in which Write() adds them.
        std::sort(bundle.assets.begin(), bundle.assets.end(),
                  [](const Asset& a, const Asset& b) { return a.entry < b.entry; });
        // The set holds names without their kind, so LinkReferences() can tell that a name exists
        // in the bundle but not which kind of asset it is.
        for (const Asset& asset : bundle.assets)
            bundle.names.insert(zindle::AssetNameOfFile(asset.entry));
    }
}

void AssetBundlePacker::CheckNames() const {
    for (const auto& [path, bundle] : bundles_) {
        const auto& assets = bundle.assets;
        for (std::size_t i = 0; i < assets.size(); ++i) {
            // Folders differing only in case share a bundle; their files must not collide.
            if (i > 0 && assets[i].entry == assets[i - 1].entry) {
                throw PackError(assets[i - 1].shown + " and " + assets[i].shown +
                                " both pack to entry " + assets[i].entry + " of bundle " + path);
            }
            std::string name = zindle::AssetNameOfFile(assets[i].entry);
            zindle::AssetKind kind = zindle::AssetKindOfFile(assets[i].entry);
            // Compares with all earlier assets, not just the neighbour: two files of one name and
            // kind differ in extension, and another kind can sort between them. The same name
            // under a different kind is allowed.
            for (std::size_t j = 0; j < i; ++j) {
                if (zindle::AssetNameOfFile(assets[j].entry) == name &&
                    zindle::AssetKindOfFile(assets[j].entry) == kind) {
                    throw PackError(assets[j].shown + " and " + assets[i].shown + " are both the " +
                                    zindle::AssetKindName(kind) + " \"" + name + "\" of bundle " +
                                    path);
                }
            }
        }
    }
}

void AssetBundlePacker::LinkReferences(const PackContext& context) {
    fs::path resources = context.source / "resources";
    // Problems are gathered across all bundles and thrown together, one per line, so a single run
    // shows every broken reference.
    std::vector<std::string> problems;
    for (auto& [path, bundle] : bundles_) {
        for (const Asset& asset : bundle.assets) {
            for (const Reference& reference : ReferencesOf(asset.entry, asset.shown, asset.bytes)) {
                const zindle::AssetRef& ref = reference.asset;
                std::string start = asset.shown + ": refers to " + ref.Describe() + reference.where;
                if (ref.IsResource()) {
                    // Resources are packed apart from the bundles, so a reference to one is only
                    // checked for existence and adds no dependency.
                    if (!ResourceExists(resources, ref.resource))
                        problems.push_back(start + ", which resources/ does not hold");
                    continue;
                }
                // The bundle named in the reference goes through the same PathForName() as the
                // folders did, so both spellings meet in the same key.
                std::string target = zindle::AssetBundle::PathForName(ref.bundle);
                auto found = bundles_.find(target);
                if (found == bundles_.end()) {
                    problems.push_back(start + ", but no bundle " + target + " is packed");
                } else if (!found->second.names.count(ref.name)) {
                    problems.push_back(start + ", but bundle " + target + " holds no asset \"" +
                                       ref.name + "\"");
                } else if (target != path) {
                    // emplace keeps the first file that needs the target; later ones change
                    // nothing. That file is the reason given in a cycle message. References within
                    // the same bundle are left out, as they would make it depend on itself.
                    bundle.dependencies.emplace(target, asset.shown);
                }
            }
        }
    }
    if (!problems.empty()) throw PackError(Joined(problems, "\n"));
}

void AssetBundlePacker::OrderDependencies() {
    // Shared by all starting points, so a bundle already reached through another one is not worked
    // out again.
    std::set<std::string> done;
    for (auto& [path, bundle] : bundles_) {
        std::vector<std::string> stack;
        Visit(path, stack, done);
    }
}

// Depth-first over the dependencies in path order; a bundle met again while it is still on the
// stack closes a cycle. Each bundle's list puts every bundle after those it needs itself.
void AssetBundlePacker::Visit(const std::string& path, std::vector<std::string>& stack,
                              std::set<std::string>& done) {
    if (done.count(path)) return;
    auto onStack = std::find(stack.begin(), stack.end(), path);
    if (onStack != stack.end()) {
        // Only the part from the first meeting on belongs to the cycle. With a, b, c on the stack
        // and b met again, it becomes b, c, b and prints as b -> c -> b.
        std::vector<std::string> cycle(onStack, stack.end());
        cycle.push_back(path);
        std::vector<std::string> why;
        // Takes neighbouring pairs, so it stops one before the end. The lookups hold because each
        // bundle was reached through the dependency of the one before it.
        for (std::size_t i = 0; i + 1 < cycle.size(); ++i) {
            why.push_back(cycle[i] + " needs " + cycle[i + 1] + " for " +
                          bundles_.at(cycle[i]).dependencies.at(cycle[i + 1]));
        }
        throw PackError("asset bundles depend on each other in a cycle: " + Joined(cycle, " -> ") +
                        " (" + Joined(why, "; ") + ")");
    }
    stack.push_back(path);
    // The reference stays good through the recursion, because Visit() looks bundles up with at()
    // and adds none.
    Bundle& bundle = bundles_.at(path);
    std::vector<std::string> all;
    for (const auto& [dependency, file] : bundle.dependencies) {
        Visit(dependency, stack, done);
        // What the dependency needs goes in before the dependency itself, each bundle once. If a
        // needs b and c, and b needs c, then b brings in c and then b, and c is already there: the
        // list for a is c, b.
        for (const std::string& inner : bundles_.at(dependency).allDependencies) {
            if (std::find(all.begin(), all.end(), inner) == all.end()) all.push_back(inner);
        }
        if (std::find(all.begin(), all.end(), dependency) == all.end()) all.push_back(dependency);
    }
    bundle.allDependencies = std::move(all);
    stack.pop_back();
    // Marked only once its list is complete, since bundles that depend on it copy that list.
    done.insert(path);
}

std::vector<fs::path> AssetBundlePacker::OwnedFolders() const {
    // Bundles lie anywhere in StreamingAssets, which the packer empties anyway.
    return {};
}

void AssetBundlePacker::Write(const PackContext& context) {
    if (!present_) return;
    std::vector<zindle::AssetBundleManifest::BundleRecord> records;
    for (const auto& [path, bundle] : bundles_) {
        zindle::BundleWriter writer;
        // Each bundle carries an entry with its own path as its name, added ahead of the assets.
        writer.AddEntry(std::string(zindle::AssetBundle::kInfoEntry),
                        nlohmann::ordered_json{{"name", path}}.dump() + "\n");
        for (const Asset& asset : bundle.assets) writer.AddEntry(asset.entry, asset.bytes);
        // Built in memory first because the manifest's hash must be taken over exactly the bytes
        // that are written.
        std::string bytes;
        try {
            bytes = writer.ToBytes();
        } catch (const std::runtime_error& failure) {
            throw PackError(path + ": " + failure.what());
        }
        FileTree::Write(context.StreamingAssets() / path, bytes);

        zindle::AssetBundleManifest::BundleRecord record;
        record.name = path;
        record.hash = zindle::Hash128::Md5Of(bytes);
        // The direct dependencies are only those this bundle's own files refer to. The full list
        // set below also holds the indirect ones, each after the bundles it needs.
        for (const auto& [dependency, file] : bundle.dependencies)
            record.dependencies.push_back(dependency);
        record.allDependencies = bundle.allDependencies;
        context.notes << "packed " << path << " (" << Counted(bundle.assets.size(), "asset");
        if (!record.allDependencies.empty())
            context.notes << ", needs " << Joined(record.allDependencies, ", ");
        context.notes << ")\n";
        records.push_back(std::move(record));
    }

    // Comes last because it needs the hash of every finished bundle. It is packed as a bundle too,
    // under its own fixed name.
    zindle::AssetBundleManifest manifest(std::move(records));
    std::string name(zindle::AssetBundleManifest::kBundleName);
    zindle::BundleWriter writer;
    writer.AddEntry(std::string(zindle::AssetBundle::kInfoEntry),
                    nlohmann::ordered_json{{"name", name}}.dump() + "\n");
    writer.AddEntry(std::string(zindle::AssetBundleManifest::kEntryName), manifest.ToJson());
    try {
        writer.WriteTo(context.StreamingAssets() / name);
    } catch (const std::runtime_error& failure) {
        throw PackError(failure.what());
    }
    // The count comes from bundles_ because records was moved into the manifest.
    context.notes << "packed " << name << " (manifest of " << Counted(bundles_.size(), "bundle")
                  << ")\n";
}

// Gives an empty string when nothing was prepared. A source without bundles still gets a line,
// with both counts at zero.
std::string AssetBundlePacker::Summary() const {
    if (!present_) return "";
    return Counted(bundles_.size(), "asset bundle") + " (" + Counted(assetCount_, "asset") + ")";
}

}  // namespace tovrin::pack
