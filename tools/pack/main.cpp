// tovrin-pack [--sign KEY] SRC OUT: packs a content source tree into the game's content folder.

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>
#include <string>

#include "app/CommandLine.h"
#include "app/ProgramVersion.h"
#include "pack/Packer.h"

// Exits with 1 when setting up the packer or packing throws, and with 0 once Run has returned.
int main(int argc, char** argv) {
    CLI::App app{
        "Packs a content source tree (scripts/, bundles/, resources/, config/) into the game's "
        "content folder: OUT/StreamingAssets with the script bundles, the asset bundles, their "
        "manifest StreamingAssets and files.txt, OUT/Resources and OUT/config. Those three output "
        "folders are replaced on every run."};
    app.name("tovrin-pack");
    app.set_version_flag("--version", std::string("tovrin-pack ") + tovrin::app::kProgramVersion);
    std::string source;
    std::string output;
    app.add_option("SRC", source, "content source tree")->required();
    app.add_option("OUT", output, "output folder")->required();
    std::string signingKey;
    auto* sign = app.add_option("--sign", signingKey,
                                "sign files.txt with this PEM Ed25519 private key, into "
                                "OUT/StreamingAssets/files.txt.sig")
                     ->option_text("KEY");
    // An empty status means carry on; a set one is the exit code, returned before the packer is
    // even built.
    if (auto status = tovrin::app::ParseCommandLine(app, "tovrin-pack", argc, argv)) return *status;
    try {
        auto packer = tovrin::pack::Packer::Standard(source, output, std::cout);
        // The option converts to true only if it was given on the command line. The key has to be
        // set before Run, which reads it ahead of all packing.
        if (*sign) packer.SignListWith(signingKey);
        packer.Run();
    } catch (const std::exception& error) {
        // Pushes the progress notes out first, so that they stand before the error when both
        // streams share a terminal.
        std::cout.flush();
        std::cerr << "tovrin-pack: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
