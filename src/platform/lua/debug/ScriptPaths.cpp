/*
 * Brings chunk sources and client paths to one spelling of a script's path. The work is on text
 * alone, so the disk is not consulted.
 */
#include "platform/lua/debug/ScriptPaths.h"

#include <filesystem>

namespace zindle::lua {

namespace {

std::string Normal(std::string_view path) {
    // Normalising turns "a/./b" into "a/b" but keeps a trailing slash, which is dropped next; a
    // lone "/" stays.
    std::string text = std::filesystem::path(path).lexically_normal().generic_string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

ScriptPaths::ScriptPaths(std::string scriptsRoot)
    : root_(scriptsRoot.empty() ? std::string() : Normal(scriptsRoot)) {}

std::string ScriptPaths::ScriptOfChunk(std::string_view source) {
    if (source.size() < 2 || source.front() != '@') return {};
    std::string script = Normal(source.substr(1));
    while (script.starts_with("/")) script.erase(0, 1);
    if (!script.ends_with(".lua")) script += ".lua";
    return script;
}

std::string ScriptPaths::ClientPath(const std::string& script) const {
    return root_.empty() ? script : root_ + "/" + script;
}

std::string ScriptPaths::ScriptOfClientPath(std::string_view path) const {
    const std::string normal = Normal(path);
    // The added slash keeps sibling folders out: below root "/g/scripts", "/g/scripts2/A.lua" does
    // not match.
    if (!root_.empty() && normal.starts_with(root_ + "/")) return normal.substr(root_.size() + 1);
    constexpr std::string_view kFolder = "scripts/";
    const auto at = normal.rfind(kFolder);
    // The folder must be a whole path component, so "myscripts/A.lua" does not match here.
    if (at != std::string::npos && (at == 0 || normal[at - 1] == '/')) {
        return normal.substr(at + kFolder.size());
    }
    std::string script = normal;
    while (script.starts_with("/")) script.erase(0, 1);
    return script;
}

}  // namespace zindle::lua
