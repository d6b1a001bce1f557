#pragma once
// Compiling a script without running it, for tools that check scripts before they ship.

#include <optional>
#include <string>
#include <string_view>

namespace zindle::lua {

/// Compiles `source` (text or precompiled chunk) as the script `chunkName` on a runtime of its
/// own and runs nothing. Returns the runtime's message when it does not compile, naming the
/// script and line as a run would ("scripts/Main.lua:3: 'end' expected near <eof>"); nothing
/// when it compiles.
std::optional<std::string> CompileError(std::string_view source, const std::string& chunkName);

}  // namespace zindle::lua
