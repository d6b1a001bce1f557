#pragma once

#include "app/PlayerOptions.h"

namespace tovrin::app {

/// Runs the game with the options; returns the process's exit status. Problems that stop the run
/// (a missing or malformed start scene, a malformed deployment file, no display to open the
/// window on, a screenshot that cannot be written, an input file that cannot be read or does not
/// follow its format, a source tree that does not pack) are printed as one clear line on
/// standard error and give status 1. A source tree run with --watch boots the game again on
/// every change that packs. A headless run whose boot stops on the loading screen (no packaged
/// list, a failed content update) ends there with status 4, after the boot's error line saying
/// why. SIGINT and SIGTERM end any run as a quit does, with status 128 + the signal's number.
/// Otherwise a headless run that logged failures (script errors, native exceptions) ends with
/// status 3, unless the options allow errors. The statuses are in ExitStatus.h.
int RunPlayer(const PlayerOptions& options);

}  // namespace tovrin::app
