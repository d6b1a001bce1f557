/*
 * Turns a script name into a bundle key and an entry name, then reads that entry from the bundle
 * registered under the key. AddBundle must have been given the key that EntryFor produces, which
 * is what BundleKeyOf derives from a bundle's file name.
 */
#include "script/LuaLoader.h"

#include "core/Lowercase.h"
#include "platform/lua/ScriptBundles.h"
#include "platform/lua/ScriptHost.h"

namespace tovrin {

namespace {

void EraseAll(std::string& text, const std::string& part) {
    // Each search restarts at the beginning, so a match formed by a cut goes too: "lulua/a/" ends
    // up empty.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part)) {
        text.erase(at, part.size());
    }
}

}  // namespace

LuaLoader::LuaLoader(zindle::lua::ScriptHost& host) {
    // The host keeps this pointer, so the loader must not move or be destroyed while the host can
    // still read.
    host.SetFileReader([this](const std::string& name) { return ReadFile(name); });
}

LuaLoader::Entry LuaLoader::EntryFor(const std::string& name) {
    // A leading "/" names no folder: "/Rooted" is looked for whole in the root bundle.
    const auto slash = name.rfind('/');
    const bool inFolder = slash != std::string::npos && slash >= 1;
    std::string file = inFolder ? name.substr(slash + 1) : name;
    if (!file.ends_with(".lua")) file += ".lua";
    return {zindle::lua::ScriptBundleKeyForFolder(inFolder ? name.substr(0, slash) : ""),
            zindle::lua::ScriptBundleEntryFor(file)};
}

std::string LuaLoader::BundleKeyOf(const std::string& bundleName) {
    std::string key = bundleName;
    // "lua/lua_logic.zindle3d" becomes "lua_logic". The match is case-sensitive because
    // lower-casing comes last.
    EraseAll(key, "lua/");
    EraseAll(key, ".zindle3d");
    return Lowercase(key);
}

void LuaLoader::AddBundle(const std::string& key, std::unique_ptr<zindle::BundleArchive> bundle) {
    bundles_[key] = std::move(bundle);
}

std::optional<std::string> LuaLoader::ReadFile(const std::string& name) const {
    const Entry entry = EntryFor(name);
    auto found = bundles_.find(entry.bundleKey);
    if (found == bundles_.end()) return std::nullopt;
    return found->second->ReadEntry(entry.entryName);
}

}  // namespace tovrin
