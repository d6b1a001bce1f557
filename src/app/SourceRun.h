#pragma once
// The player's run of a content source tree (tovrin SRC): the tree packed into the cache and
// run with a data folder of its own; with --watch, repacked whenever its files change, so the
// player boots the game again on the new content.

#include <filesystem>
#include <optional>
#include <string>

#include "app/GameHost.h"
#include "app/PlayerOptions.h"
#include "app/SourceCache.h"
#include "app/SourceWatcher.h"

namespace tovrin::app {

class SourceRun {
  public:
    /// Packs the tree of `options.source` into `cacheRoot`. Throws pack::PackError.
    SourceRun(const PlayerOptions& options, std::filesystem::path cacheRoot);

    /// The folders of the next boot: the latest pack, and --data-dir or the tree's own.
    HostFolders Folders() const;

    /// Called every frame while the game runs on `engine`. With --watch, once a change under the
    /// tree has settled, repacks it: returns true when it packed to new content (the game must
    /// boot again). A change that does not pack is logged and shown over the game, which goes
    /// on as it is; a later change that packs to the content running takes the message away.
    bool Repacked(zindle::Engine& engine);

  private:
    void ShowPackError(zindle::Engine& engine, const std::string& error) const;

    const PlayerOptions& options_;
    SourceCache cache_;
    std::filesystem::path packed_;
    std::optional<SourceWatcher> watcher_;
};

}  // namespace tovrin::app
