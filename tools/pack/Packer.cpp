#include "pack/Packer.h"

#include <algorithm>

#include "pack/AssetBundlePacker.h"
#include "pack/FileTree.h"
#include "pack/FolderCopyStep.h"
#include "pack/ListSignature.h"
#include "pack/PackError.h"
#include "pack/ScriptBundlePacker.h"

namespace fs = std::filesystem;

namespace tovrin::pack {
namespace {

// Whether `inner` is `outer` or lies below it, comparing resolved paths.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
    auto [end, rest] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return end == outer.end();
}

}  // namespace

Packer::Packer(fs::path source, fs::path output, std::ostream& notes)
    : context_{std::move(source), std::move(output), notes} {}

Packer Packer::Standard(fs::path source, fs::path output, std::ostream& notes) {
    Packer packer(std::move(source), std::move(output), notes);
    packer.AddStep(std::make_unique<ScriptBundlePacker>());
    packer.AddStep(std::make_unique<AssetBundlePacker>());
    packer.AddStep(std::make_unique<FolderCopyStep>("resources", "Resources", "resource file"));
    packer.AddStep(std::make_unique<FolderCopyStep>("config", "config", "config file"));
    return packer;
}

void Packer::AddStep(std::unique_ptr<PackStep> step) {
    steps_.push_back(std::move(step));
}

void Packer::SignListWith(fs::path keyFile) {
    signingKey_ = std::move(keyFile);
}

FileList Packer::Run() {
    CheckFolders();
    std::optional<ListSignature> signature;
    if (signingKey_) signature.emplace(ListSignature::FromKeyFile(*signingKey_));
    for (auto& step : steps_) step->Prepare(context_);

    // Everything is written into a folder beside OUT and moved in once complete, so a failed
    // pack leaves the previous output whole.
    const fs::path output = FileTree::Resolved(context_.output);
    const fs::path staging = output.parent_path() / ("." + output.filename().string() + ".packing");
    FileTree::Clear(staging);
    const PackContext building{context_.source, staging, context_.notes};
    FileList list;
    try {
        FileTree::CreateFolder(building.StreamingAssets());
        for (auto& step : steps_) step->Write(building);
        list = FileList::FromFolder(building.StreamingAssets());
        list.WriteInto(building.StreamingAssets());
        if (signature) signature->WriteInto(building.StreamingAssets(), list.Text());
        SwapIn(staging);
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
        throw;
    }
    FileTree::Clear(staging);

    std::string summary;
    for (const auto& step : steps_) {
        // A stage with nothing to say (its source folder is absent) leaves no empty item.
        std::string part = step->Summary();
        if (!part.empty()) summary += part + ", ";
    }
    context_.notes << "packed " << context_.source.string() << " into " << context_.output.string()
                   << ": " << summary << "files.txt lists " << list.Lines().size()
                   << (list.Lines().size() == 1 ? " file" : " files") << "\n";
    if (signature) {
        context_.notes
            << "signed files.txt into files.txt.sig; the deployment's updatePublicKey is "
            << signature->PublicKeyBase64() << "\n";
    }
    return list;
}

void Packer::CheckFolders() const {
    std::error_code ignored;
    if (!fs::exists(context_.source, ignored)) {
        throw PackError("source folder does not exist: " + context_.source.string());
    }
    if (!fs::is_directory(context_.source, ignored)) {
        throw PackError("source is not a folder: " + context_.source.string());
    }
    // Clearing the output must never reach into the source, nor the reverse.
    fs::path source = FileTree::Resolved(context_.source);
    fs::path output = FileTree::Resolved(context_.output);
    if (IsWithin(output, source) || IsWithin(source, output)) {
        throw PackError("output folder " + context_.output.string() +
                        " must lie outside the source folder " + context_.source.string() +
                        " and not contain it");
    }
    // Nor may a link in the source lead into the output: replacing the output would take the
    // source's files with it.
    std::error_code failed;
    fs::recursive_directory_iterator it(context_.source,
                                        fs::directory_options::follow_directory_symlink, failed);
    for (; !failed && it != fs::recursive_directory_iterator(); it.increment(failed)) {
        if (!it->is_symlink(ignored)) continue;
        if (IsWithin(FileTree::Resolved(it->path()), output)) {
            throw PackError("source " + it->path().string() + " links into the output folder " +
                            context_.output.string());
        }
    }
}

void Packer::SwapIn(const fs::path& staging) const {
    // Whole top folders are swapped; a stage's folder inside StreamingAssets goes with it.
    std::vector<fs::path> folders{"StreamingAssets"};
    for (const auto& step : steps_) {
        for (const fs::path& folder : step->OwnedFolders()) {
            const fs::path top = *folder.begin();
            if (std::find(folders.begin(), folders.end(), top) == folders.end()) {
                folders.push_back(top);
            }
        }
    }
    FileTree::CreateFolder(context_.output);
    for (const auto& folder : folders) {
        const fs::path built = staging / folder;
        const fs::path target = context_.output / folder;
        const fs::path old = staging / (".old-" + folder.filename().string());
        std::error_code failed;
        // A stage whose source folder is absent builds nothing; its old output goes all the same.
        if (fs::exists(fs::symlink_status(target, failed))) {
            fs::rename(target, old, failed);
            if (failed) {
                throw PackError("cannot replace " + target.string() + ": " + failed.message());
            }
        }
        if (fs::exists(built, failed)) {
            FileTree::CreateFolder(target.parent_path());
            fs::rename(built, target, failed);
            if (failed) {
                throw PackError("cannot move " + built.string() + " to " + target.string() + ": " +
                                failed.message());
            }
        }
    }
}

}  // namespace tovrin::pack
