#pragma once
// The bound surface as text, read from the binding registry alone: annotation files for the Lua
// language server (completion and checking in an editor), and the member reference of the
// script API document. Nothing here is kept by hand, so both follow every binding.

#include <filesystem>
#include <string>
#include <vector>

namespace zindle::lua {

class BindingRegistry;

struct StubFile {
    /// "global.lua" for the global module, "<module>.lua" for the others, "types.lua" for the
    /// value types the scripts define themselves and the bindings only name.
    std::string name;
    std::string text;
};

/// One annotation file per module: classes with their bases, fields (read-only and static ones
/// marked) and methods with their parameter and result types, overloads as alternatives,
/// enumerations as tables of integers, modules as nested tables.
std::vector<StubFile> LuaStubFiles(const BindingRegistry& registry);

/// Writes LuaStubFiles into `folder` (made if missing). Throws std::runtime_error naming the
/// file that could not be written.
void WriteLuaStubs(const BindingRegistry& registry, const std::filesystem::path& folder);

/// The member reference: one markdown list per module, one line per class.
std::string MemberReference(const BindingRegistry& registry);

/// The lines that open and close the generated section of a document.
inline constexpr const char* kReferenceBegin =
    "<!-- member reference: generated from the bindings by tovrin --api-doc; do not edit -->";
inline constexpr const char* kReferenceEnd = "<!-- end of member reference -->";

/// `document` with the text between its markers replaced by `reference`. Throws
/// std::runtime_error when the markers are missing or out of order.
std::string WithMemberReference(const std::string& document, const std::string& reference);

}  // namespace zindle::lua
