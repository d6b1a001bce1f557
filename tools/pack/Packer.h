#pragma once
// The content builder: turns a content source tree into the packaged content folder. It runs its
// stages in order, then lists every file of StreamingAssets in files.txt. The same source always
// gives byte-identical output.

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pack/FileList.h"
#include "pack/PackStep.h"

namespace tovrin::pack {

class Packer {
  public:
    /// A packer with no stages; `notes` receives progress lines and must outlive the packer.
    Packer(std::filesystem::path source, std::filesystem::path output, std::ostream& notes);

    /// The packer with every stage of the content build: script bundles, asset bundles with
    /// their manifest, then the copies of resources/ to Resources/ and config/ to config/.
    static Packer Standard(std::filesystem::path source, std::filesystem::path output,
                           std::ostream& notes);

    /// Appends a stage; stages run in the order added.
    void AddStep(std::unique_ptr<PackStep> step);
    /// Signs files.txt with the PEM Ed25519 private key in `keyFile`, into files.txt.sig beside
    /// it. The key is read before anything is packed.
    void SignListWith(std::filesystem::path keyFile);

    /// Packs. Checks the folders and prepares every stage first; then writes every stage and
    /// StreamingAssets/files.txt into a folder beside OUT and, once all is written, puts its
    /// folders in place of StreamingAssets and every stage's folders. A refused input or a
    /// failed write leaves the previous output untouched. Returns the list written. Throws
    /// PackError.
    FileList Run();

  private:
    void CheckFolders() const;
    /// Moves the built folders from `staging` into OUT, each in place of the old one.
    void SwapIn(const std::filesystem::path& staging) const;

    PackContext context_;
    std::vector<std::unique_ptr<PackStep>> steps_;
    std::optional<std::filesystem::path> signingKey_;
};

}  // namespace tovrin::pack
