#pragma once
// Where scripts are packed: the one naming rule from a script's folder to its bundle and entry,
// and the script bundles a game registers. The content builder packs by it and the script loader
// reads by it.

#include <array>
#include <string>
#include <string_view>

namespace zindle::lua {

/// The bundle keys, in the order the script manager registers them.
inline constexpr std::array<std::string_view, 14> kScriptBundleKeys = {"lua",
                                                                       "lua_math",
                                                                       "lua_system",
                                                                       "lua_system_reflection",
                                                                       "lua_zindleengine",
                                                                       "lua_configs",
                                                                       "lua_common",
                                                                       "lua_common_stdlib",
                                                                       "lua_common_a_star",
                                                                       "lua_logic",
                                                                       "lua_view",
                                                                       "lua_controller",
                                                                       "lua_misc",
                                                                       "lua_3rd_cjson"};

/// The bundle key of a script folder given relative to the scripts' root with "/" separators
/// ("" is the root): "lua" for the root, otherwise "lua_" and the folder ASCII-lower-cased with
/// every "/" turned into "_" ("Common/stdlib" is "lua_common_stdlib").
inline std::string ScriptBundleKeyForFolder(std::string_view folder) {
    if (folder.empty()) return "lua";
    std::string key = "lua_";
    for (char c : folder) {
        if (c == '/') {
            key.push_back('_');
        } else if (c >= 'A' && c <= 'Z') {
            key.push_back(static_cast<char>(c - 'A' + 'a'));
        } else {
            key.push_back(c);
        }
    }
    return key;
}

/// The entry of a script file in its bundle: "Game.lua" is "Game.lua.bytes".
inline std::string ScriptBundleEntryFor(std::string_view fileName) {
    return std::string(fileName) + ".bytes";
}

/// The bundle file of a key, relative to the content folder: "lua/" + key + ".zindle3d".
inline std::string ScriptBundlePathFor(std::string_view key) {
    return "lua/" + std::string(key) + ".zindle3d";
}

/// Whether the key is one of kScriptBundleKeys.
inline bool IsScriptBundleKey(std::string_view key) {
    for (std::string_view known : kScriptBundleKeys)
        if (known == key) return true;
    return false;
}

}  // namespace zindle::lua
