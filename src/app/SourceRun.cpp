/*
 * Runs the game from a source tree: packs it once on construction and, when watching, packs it
 * again after changes. Folders tells the host what to boot from, and Repacked, given the running
 * engine, answers whether to boot again. packed_ names the pack the current game reads and moves
 * on only when a new pack is usable and different, so a bad edit leaves the game running.
 */
#include "app/SourceRun.h"

#include <sstream>

#include "pack/PackError.h"
#include "platform/base/Log.h"
#include "platform/graphics/MessageOverlay.h"
#include "platform/graphics/RenderSystem.h"
#include "platform/system/DeploymentSettings.h"

namespace fs = std::filesystem;

namespace tovrin::app {
namespace {

constexpr const char* kPackErrorTitle = "The change does not pack";

// The builder's notes worth an author's eye: skipped files, and its summary, which names the
// folder the pack ended in rather than the one it was built in.
void LogPackNotes(const std::string& notes, const fs::path& source, const fs::path& packed) {
    std::istringstream lines(notes);
    std::string line;
    std::string summary;
    while (std::getline(lines, line)) {
        // Each line's text after its first ": " replaces the summary, so the last such line wins.
        if (line.starts_with("skipped ") || line.starts_with("note: ")) zindle::Log::Line(line);
        if (const auto colon = line.find(": "); colon != std::string::npos) {
            summary = line.substr(colon + 2);
        }
    }
    zindle::Log::Line("Packed " + source.string() + " into " + packed.string() +
                      (summary.empty() ? "" : ": " + summary));
}

// Needs at least one file, as front() is read at once; Repacked returns early on an empty list.
// Three files give the first name and " and 2 more".
std::string Listed(const std::vector<std::string>& files) {
    std::string text = files.front();
    if (files.size() > 1) text += " and " + std::to_string(files.size() - 1) + " more";
    return text;
}

}  // namespace

// A tree that does not pack throws pack::PackError out of the constructor, as there is no earlier
// game to go on with.
SourceRun::SourceRun(const PlayerOptions& options, fs::path cacheRoot)
    : options_(options), cache_(std::move(cacheRoot), options.source) {
    std::ostringstream notes;
    packed_ = cache_.Pack(notes);
    LogPackNotes(notes.str(), cache_.Source(), packed_);
    if (options.watch) watcher_.emplace(cache_.Source());
}

HostFolders SourceRun::Folders() const {
    const std::string data =
        options_.dataDir.empty() ? cache_.PersistentData().string() : options_.dataDir;
    return {packed_.string(), data, options_.headless};
}

bool SourceRun::Repacked(zindle::Engine& engine) {
    if (!watcher_) return false;
    const auto changed = watcher_->Poll(std::chrono::steady_clock::now());
    if (changed.empty()) return false;
    zindle::Log::Line("Watch: " + Listed(changed) + " changed; packing " +
                      cache_.Source().string());
    std::ostringstream notes;
    fs::path packed;
    try {
        // packed_ is passed as the pack to keep, because the running game still reads from it.
        packed = cache_.Pack(notes, packed_);
        // The next boot reads these first; one it cannot use would end the run, not show.
        zindle::DeploymentSettings::Load(packed);
    } catch (const pack::PackError& error) {
        ShowPackError(engine, error.what());
        return false;
    } catch (const zindle::DeploymentSettingsError& error) {
        ShowPackError(engine, error.what());
        return false;
    }
    LogPackNotes(notes.str(), cache_.Source(), packed);
    // Hidden before the comparison below, so that undoing a bad edit, which packs to the same
    // folder as before, also takes the old error off the screen.
    if (engine.HasService<zindle::MessageOverlay>())
        engine.Service<zindle::MessageOverlay>().Hide();
    // Folder names come from the digest of the content, so equal paths mean equal packs.
    if (packed == packed_) {
        zindle::Log::Line("Watch: the packed content is unchanged; the game goes on");
        return false;
    }
    packed_ = packed;
    zindle::Log::Line("Watch: restarting the game on the new content");
    return true;
}

void SourceRun::ShowPackError(zindle::Engine& engine, const std::string& error) const {
    zindle::Log::Error(
        "Watch: the change does not pack; the game goes on as it was until it is "
        "fixed: " +
        error);
    // With no render system there is nothing to draw on, and the log line is the whole report.
    if (!engine.HasService<zindle::RenderSystem>()) return;
    zindle::MessageOverlay::Install(engine).Show(
        kPackErrorTitle,
        error + "\n\nThe game goes on as it was; it restarts once the tree packs.");
}

}  // namespace tovrin::app
