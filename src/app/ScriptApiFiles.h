#pragma once

#include "app/PlayerOptions.h"

namespace tovrin::app {

/// Whether the options ask for the script API files instead of a run.
bool WantsScriptApiFiles(const PlayerOptions& options);

/// Registers every binding on a script host, as a run would, and writes from the registry the
/// editor stubs into options.luaStubs and the member reference into the marked section of
/// options.apiDoc (either may be empty), without playing. Problems are one line on standard
/// error and status 1.
int WriteScriptApiFiles(const PlayerOptions& options);

}  // namespace tovrin::app
