#pragma once
// One stage of the content builder (script bundles, asset bundles, copied folders). The packer
// runs every stage's Prepare before it touches the output, so a stage that refuses its input
// leaves the previous output as it was; then it clears the output and runs every Write.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace tovrin::pack {

/// What every stage works with. The streams and paths outlive the run.
struct PackContext {
    std::filesystem::path source;  ///< the content source tree (SRC)
    std::filesystem::path output;  ///< the output folder (OUT)
    std::ostream& notes;           ///< progress and note lines, one per line

    /// The packaged content folder, OUT/StreamingAssets.
    std::filesystem::path StreamingAssets() const { return output / "StreamingAssets"; }
};

class PackStep {
  public:
    virtual ~PackStep() = default;

    /// Reads and checks the stage's input without writing anything. Throws PackError.
    virtual void Prepare(const PackContext& context) = 0;
    /// Folders below OUT that this stage fills; the packer empties them before any Write.
    virtual std::vector<std::filesystem::path> OwnedFolders() const = 0;
    /// Writes the stage's output from what Prepare read. Throws PackError.
    virtual void Write(const PackContext& context) = 0;
    /// A short phrase for the closing summary, such as "3 script bundles (7 scripts)"; empty
    /// when the stage has nothing to report.
    virtual std::string Summary() const = 0;
};

}  // namespace tovrin::pack
