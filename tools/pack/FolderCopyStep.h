#pragma once
// Copies one folder of the source tree into the output verbatim (SRC/resources to OUT/Resources,
// SRC/config to OUT/config), empty subfolders included; scene and template files among them must
// read as scene files. A missing source folder is not an error: the target is then left absent,
// so nothing from an earlier run lingers.

#include <string>

#include "pack/PackStep.h"

namespace tovrin::pack {

class FolderCopyStep : public PackStep {
  public:
    /// `from` is relative to SRC, `to` relative to OUT; `noun` names one file in the summary.
    FolderCopyStep(std::string from, std::string to, std::string noun);

    void Prepare(const PackContext& context) override;
    std::vector<std::filesystem::path> OwnedFolders() const override;
    void Write(const PackContext& context) override;
    std::string Summary() const override;

  private:
    /// Reads every scene and template file among the copied ones. Throws PackError.
    void CheckSceneFiles(const std::filesystem::path& root) const;

    std::string from_;
    std::string to_;
    std::string noun_;
    bool present_ = false;
    std::vector<std::string> files_;
    std::vector<std::string> folders_;
};

}  // namespace tovrin::pack
