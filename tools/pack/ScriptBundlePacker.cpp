/*
 * Groups the .lua files under scripts/ by bundle key, checks them all in memory, then writes one
 * bundle for each key. Prepare does the reading and the refusing and fills the map that Write and
 * Summary work from, so it has to run first. Write opens no source file: it packs the bytes
 * Prepare kept, which are the same bytes that were compiled as a check.
 */
#include "pack/ScriptBundlePacker.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "pack/Counted.h"
#include "pack/FileTree.h"
#include "pack/PackError.h"
#include "platform/lua/ScriptBundles.h"
#include "platform/lua/ScriptSyntax.h"
#include "platform/resource/BundleWriter.h"

namespace fs = std::filesystem;

namespace tovrin::pack {
namespace {

constexpr std::string_view kScriptExtension = ".lua";

std::string JoinedKeys() {
    std::string joined;
    for (std::string_view key : zindle::lua::kScriptBundleKeys) {
        if (!joined.empty()) joined += ", ";
        joined += key;
    }
    return joined;
}

}  // namespace

void ScriptBundlePacker::Prepare(const PackContext& context) {
    // Starting from empty lets Prepare run again without counting the scripts of an earlier run
    // twice.
    bundles_.clear();
    scriptCount_ = 0;
    fs::path root = context.source / "scripts";
    std::error_code ignored;
    // The error_code overload reports through its result instead of throwing. A missing folder is
    // allowed: bundles_ stays empty and Write then has nothing to do.
    if (!fs::exists(root, ignored)) {
        context.notes << "note: no scripts/ folder, no script bundles packed\n";
        return;
    }
    if (!fs::is_directory(root, ignored)) throw PackError("scripts: not a folder");

    FolderListing listing = FileTree::List(root);
    for (const std::string& other : listing.others) {
        context.notes << "skipped scripts/" << other << " (not a regular file)\n";
    }
    // A set, so a folder with ten scripts is reported once, and the folders come out in sorted
    // order.
    std::set<std::string> refused;
    std::string uncompiled;
    for (const std::string& file : listing.files) {
        std::string shown = "scripts/" + file;
        // "Logic/Game.lua" splits at its last slash into folder "Logic" and name "Game.lua". A
        // file directly in scripts/ has no slash and gets the empty folder.
        std::size_t slash = file.rfind('/');
        std::string folder = slash == std::string::npos ? "" : file.substr(0, slash);
        std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
        if (!name.ends_with(kScriptExtension)) {
            context.notes << "skipped " << shown << " (not a .lua script)\n";
            continue;
        }
        std::string key = zindle::lua::ScriptBundleKeyForFolder(folder);
        // Checked before the file is read, so scripts of a refused folder are neither loaded nor
        // compiled.
        if (!zindle::lua::IsScriptBundleKey(key)) {
            refused.insert(folder);
            continue;
        }
        std::string bytes = FileTree::Read(root / file, shown);
        // A script that does not compile would stop the game where it is loaded; say so now.
        if (auto error = zindle::lua::CompileError(bytes, shown)) {
            // Errors are gathered, one after another on new lines, so a single run reports every
            // script that fails to compile.
            uncompiled += (uncompiled.empty() ? "" : "\n") + *error;
        }
        // The bytes are moved away here, so this has to follow the compile check.
        AddScript(key, {zindle::lua::ScriptBundleEntryFor(name), shown, std::move(bytes)});
    }
    // Refused folders win over compile errors: when there are both, only the folders are reported.
    if (!refused.empty()) Refuse({refused.begin(), refused.end()});
    if (!uncompiled.empty()) throw PackError(uncompiled);

    for (auto& [key, scripts] : bundles_) {
        // Fixes the order in which Write adds entries, and puts equal entries side by side, so
        // comparing neighbours finds every collision.
        std::sort(scripts.begin(), scripts.end(),
                  [](const Script& a, const Script& b) { return a.entry < b.entry; });
        // Folders differing only in case share a bundle; two of their scripts must not collide.
        for (std::size_t i = 1; i < scripts.size(); ++i) {
            if (scripts[i].entry == scripts[i - 1].entry) {
                throw PackError(scripts[i - 1].shown + " and " + scripts[i].shown +
                                " both pack to entry " + scripts[i].entry + " of bundle \"" + key +
                                "\"");
            }
        }
    }
}

void ScriptBundlePacker::AddScript(const std::string& key, Script script) {
    bundles_[key].push_back(std::move(script));
    ++scriptCount_;
}

// Always throws, with one line for each folder.
void ScriptBundlePacker::Refuse(const std::vector<std::string>& folders) const {
    std::string message;
    for (const std::string& folder : folders) {
        if (!message.empty()) message += "\n";
        message += "scripts/" + folder + ": bundle \"" +
                   zindle::lua::ScriptBundleKeyForFolder(folder) +
                   "\" is not one the script manager loads (known: " + JoinedKeys() + ")";
    }
    throw PackError(message);
}

std::vector<fs::path> ScriptBundlePacker::OwnedFolders() const {
    return {fs::path("StreamingAssets") / "lua"};
}

void ScriptBundlePacker::Write(const PackContext& context) {
    for (const auto& [key, scripts] : bundles_) {
        zindle::BundleWriter writer;
        for (const Script& script : scripts) writer.AddEntry(script.entry, script.bytes);
        std::string relative = zindle::lua::ScriptBundlePathFor(key);
        fs::path target = context.StreamingAssets() / relative;
        FileTree::CreateFolder(target.parent_path());
        try {
            writer.WriteTo(target);
        } catch (const std::runtime_error& failure) {
            // Rethrown as PackError, the type that Packer::Run promises its callers.
            throw PackError(failure.what());
        }
        context.notes << "packed " << relative << " (" << Counted(scripts.size(), "script")
                      << ")\n";
    }
}

std::string ScriptBundlePacker::Summary() const {
    return Counted(bundles_.size(), "script bundle") + " (" + Counted(scriptCount_, "script") + ")";
}

}  // namespace tovrin::pack
