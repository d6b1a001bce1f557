/*
 * Copies a folder tree in two phases: Prepare lists the source and remembers its files and
 * folders, and Write recreates them from that list, reading the file contents only then. Both
 * phases share present_, which makes Write do nothing when the source folder was absent.
 */
#include "pack/FolderCopyStep.h"

#include "pack/FileTree.h"
#include "pack/PackError.h"

namespace fs = std::filesystem;

namespace tovrin::pack {

FolderCopyStep::FolderCopyStep(std::string from, std::string to, std::string noun)
    : from_(std::move(from)), to_(std::move(to)), noun_(std::move(noun)) {}

void FolderCopyStep::Prepare(const PackContext& context) {
    // Cleared before the early return, so a missing source leaves a count of 0 for Summary.
    files_.clear();
    folders_.clear();
    fs::path root = context.source / from_;
    std::error_code ignored;
    present_ = fs::exists(root, ignored);
    if (!present_) return;
    if (!fs::is_directory(root, ignored)) throw PackError(from_ + ": not a folder");
    FolderListing listing = FileTree::List(root);
    // Entries that are not regular files are noted and left out of the copy; they do not stop the
    // pack.
    for (const std::string& other : listing.others) {
        context.notes << "skipped " << from_ << "/" << other << " (not a regular file)\n";
    }
    files_ = std::move(listing.files);
    folders_ = std::move(listing.folders);
}

std::vector<fs::path> FolderCopyStep::OwnedFolders() const {
    return {fs::path(to_)};
}

void FolderCopyStep::Write(const PackContext& context) {
    if (!present_) return;
    fs::path from = context.source / from_;
    fs::path to = context.output / to_;
    // Created even when the source is empty, so an empty folder still appears in the output.
    FileTree::CreateFolder(to);
    for (const std::string& folder : folders_) FileTree::CreateFolder(to / folder);
    for (const std::string& file : files_) FileTree::Copy(from / file, to / file);
    context.notes << "copied " << from_ << "/ to " << to_ << "/ (" << files_.size() << " " << noun_
                  << (files_.size() == 1 ? "" : "s") << ")\n";
}

std::string FolderCopyStep::Summary() const {
    return std::to_string(files_.size()) + " " + noun_ + (files_.size() == 1 ? "" : "s");
}

}  // namespace tovrin::pack
