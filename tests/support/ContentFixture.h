#pragma once
// A small content source tree written by a test and packed with the real content builder into
// an application data folder, so tests boot exactly what a developer would ship.

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "pack/Packer.h"
#include "support/TempDir.h"

namespace tovrin::test {

class ContentFixture {
  public:
    /// Starts with the sample game's start scene, deployment settings and base script, so the
    /// packed folder boots; tests add or replace files before Pack().
    ContentFixture() {
        const std::filesystem::path content = std::filesystem::path(TOVRIN_SOURCE_DIR) / "content";
        Copy(content / "resources/StartScene.scene.json", "resources/StartScene.scene.json");
        Copy(content / "config/deployment.json", "config/deployment.json");
        for (const auto& entry : std::filesystem::directory_iterator(content / "scripts")) {
            if (entry.path().filename().string().starts_with("Zindle")) {
                Copy(entry.path(), "scripts/" + entry.path().filename().string());
            }
        }
    }

    /// Writes a file of the source tree (path relative to it, e.g. "scripts/Logic/Game.lua").
    void Write(const std::string& relative, std::string_view content) {
        source_.Write(relative, content);
    }

    /// Packs the source tree into the application data folder (again after changes).
    const TempDir& Pack() {
        std::ostringstream notes;
        pack::Packer::Standard(source_.Path(), appData_.Path(), notes).Run();
        return appData_;
    }

    const TempDir& Source() const { return source_; }
    const TempDir& AppData() const { return appData_; }

  private:
    void Copy(const std::filesystem::path& from, const std::string& relative) {
        std::filesystem::create_directories((source_.Path() / relative).parent_path());
        std::filesystem::copy_file(from, source_.Path() / relative,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    TempDir source_;
    TempDir appData_;
};

}  // namespace tovrin::test
