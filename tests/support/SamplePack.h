#pragma once
// The sample content packed as shipped, except for the statistics server it talks to, so tests
// can point the game at a server of their own on loopback.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "pack/Packer.h"
#include "support/TempDir.h"

namespace tovrin::test {

/// The sample's deployment settings as committed.
inline nlohmann::ordered_json SampleDeployment() {
    std::ifstream in(std::filesystem::path(TOVRIN_SOURCE_DIR) / "content/config/deployment.json");
    return nlohmann::ordered_json::parse(in);
}

/// Copies the sample content into `source`, points it at the statistics server `url` and packs
/// it into `game`.
inline void PackWithStatisticsServer(const TempDir& source, const TempDir& game,
                                     const std::string& url) {
    std::filesystem::copy(std::filesystem::path(TOVRIN_SOURCE_DIR) / "content", source.Path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    auto deployment = SampleDeployment();
    deployment["statisticsServerUrl"] = url;
    source.Write("config/deployment.json", deployment.dump(2));
    std::ostringstream notes;
    pack::Packer::Standard(source.Path(), game.Path(), notes).Run();
}

}  // namespace tovrin::test
