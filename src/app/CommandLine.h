#pragma once
// The command-line rules every program of the project follows: a mistake in the command line is
// one line "<program>: <problem>" on standard error and exit status 2; --help and --version
// print to standard output and give 0.

#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>

namespace tovrin::app {

/// Prints the one line of a command-line mistake and returns its exit status, 2.
inline int UsageError(const std::string& program, const std::string& problem) {
    std::cerr << program << ": " << problem << "\n";
    return 2;
}

/// Parses the command line into `cli`. Returns the exit status when parsing ended the run: 0
/// after --help or --version, 2 after a mistake. An option or argument the program does not know
/// is named before any other problem, so "--bogus" is not reported as a missing operand.
inline std::optional<int> ParseCommandLine(CLI::App& cli, const std::string& program, int argc,
                                           const char* const* argv) {
    try {
        cli.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) return cli.exit(error);
        // The words CLI11 could not place were collected before its checks threw.
        const auto unknown = cli.remaining();
        if (unknown.empty()) return UsageError(program, error.what());
        const std::string& first = unknown.front();
        return UsageError(
            program, (first.starts_with('-') ? "unknown option " : "unexpected argument ") + first);
    }
}

}  // namespace tovrin::app
