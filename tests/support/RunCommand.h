#pragma once
// Runs a shell command for a test and hands back its exit code and what it printed.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TempDir.h"

namespace tovrin::test {

struct CommandResult {
    int exitCode = -1;  ///< the command's exit code; -1 when it did not exit normally
    std::string out;    ///< standard output
    std::string err;    ///< standard error
};

/// The text wrapped in single quotes for the shell.
inline std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

/// Runs `command` through the shell, capturing both streams in files of a temporary folder.
inline CommandResult RunCommand(const std::string& command) {
    TempDir scratch;
    std::string out = Quoted((scratch.Path() / "out").string());
    std::string err = Quoted((scratch.Path() / "err").string());
    int status = std::system(("{ " + command + "\n} >" + out + " 2>" + err).c_str());
    CommandResult result;
    if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = scratch.Read("out");
    result.err = scratch.Read("err");
    return result;
}

/// Whether a program of that name is on the search path.
inline bool HasProgram(const std::string& name) {
    return std::system(("command -v '" + name + "' >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace tovrin::test
