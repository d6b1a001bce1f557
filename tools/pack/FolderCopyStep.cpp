/*
 * Copies a source folder into the output in two phases. Prepare lists the folder and parses its
 * scene and template files, keeping only relative paths in files_ and folders_; Write then
 * recreates the folders and copies the files from those lists. Prepare must therefore run first,
 * and present_ tells Write whether there is anything to copy.
 */
#include "pack/FolderCopyStep.h"

#include <algorithm>
#include <cctype>

#include "pack/FileTree.h"
#include "pack/PackError.h"
#include "platform/scenefile/SceneFile.h"

namespace fs = std::filesystem;

namespace tovrin::pack {
namespace {

// Scenes and templates among the copied files ("StartScene.scene.json"), by their ending.
bool IsSceneFile(std::string_view name) {
    // The endings must stay lower-case, since only the name's characters are lowered:
    // "A.SCENE.JSON" matches.
    for (std::string_view ending :
         {std::string_view(".scene.json"), std::string_view(".prefab.json")}) {
        if (name.size() >= ending.size() &&
            std::equal(
                ending.begin(), ending.end(), name.end() - ending.size(),
                [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
            return true;
        }
    }
    return false;
}

}  // namespace

FolderCopyStep::FolderCopyStep(std::string from, std::string to, std::string noun)
    : from_(std::move(from)), to_(std::move(to)), noun_(std::move(noun)) {}

void FolderCopyStep::Prepare(const PackContext& context) {
    // Clearing first keeps the lists of an earlier Prepare from surviving when the source folder
    // is now absent.
    files_.clear();
    folders_.clear();
    fs::path root = context.source / from_;
    std::error_code ignored;
    present_ = fs::exists(root, ignored);
    if (!present_) return;
    if (!fs::is_directory(root, ignored)) throw PackError(from_ + ": not a folder");
    FolderListing listing = FileTree::List(root);
    for (const std::string& other : listing.others) {
        context.notes << "skipped " << from_ << "/" << other << " (not a regular file)\n";
    }
    files_ = std::move(listing.files);
    folders_ = std::move(listing.folders);
    CheckSceneFiles(root);
}

void FolderCopyStep::CheckSceneFiles(const fs::path& root) const {
    // A scene that does not read would stop the game where it is loaded (the start scene at
    // boot); it is refused here as one in a bundle is.
    std::string problems;
    for (const std::string& file : files_) {
        if (!IsSceneFile(file)) continue;
        const std::string shown = from_ + "/" + file;
        try {
            const auto document =
                zindle::SceneFile::Parse(FileTree::Read(root / file, shown), shown);
            // The returned references are not used; the call is made for the exceptions it throws.
            zindle::SceneFile::ListAssetReferences(document, shown);
        } catch (const PackError&) {
            // PackError is itself a std::exception, so it must be caught first. An unreadable file
            // ends the check at once, while other errors are collected and thrown together.
            throw;
        } catch (const std::exception& error) {
            problems += (problems.empty() ? "" : "\n") + std::string(error.what());
        }
    }
    if (!problems.empty()) throw PackError(problems);
}

std::vector<fs::path> FolderCopyStep::OwnedFolders() const {
    // Named even when the source is absent, so the packer still removes the old target.
    return {fs::path(to_)};
}

void FolderCopyStep::Write(const PackContext& context) {
    if (!present_) return;
    fs::path from = context.source / from_;
    fs::path to = context.output / to_;
    FileTree::CreateFolder(to);
    for (const std::string& folder : folders_) FileTree::CreateFolder(to / folder);
    // Contents are read from the source again here, so the listed files must still exist when
    // Write runs.
    for (const std::string& file : files_) FileTree::Copy(from / file, to / file);
    context.notes << "copied " << from_ << "/ to " << to_ << "/ (" << files_.size() << " " << noun_
                  << (files_.size() == 1 ? "" : "s") << ")\n";
}

std::string FolderCopyStep::Summary() const {
    return std::to_string(files_.size()) + " " + noun_ + (files_.size() == 1 ? "" : "s");
}

}  // namespace tovrin::pack
