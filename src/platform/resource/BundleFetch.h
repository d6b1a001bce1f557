#pragma once
// Fetching an asset bundle from an address as an asynchronous operation, plainly or through the
// engine's bundle cache.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/AsyncOperation.h"
#include "platform/base/Hash128.h"
#include "platform/resource/AssetBundle.h"

namespace zindle {

/// One fetch: done in a later frame (before that frame's routines resume) with the opened
/// bundle, or with none after an error line naming the address (missing or unreadable file,
/// HTTP error, truncated, corrupt or foreign bytes). Local addresses ("file://" with any number
/// of slashes, "jar:file://", see LocalPathOfAddress) are read in the next frame; "http://" and
/// "https://" addresses in whatever later frame their web request finishes. Main thread only.
class BundleFetch : public AsyncOperation {
  public:
    /// Reads `address` and opens the bytes as a bundle, with no cache: every call reads again.
    /// Throws std::logic_error when no engine runs.
    static std::shared_ptr<BundleFetch> Uncached(std::string address);

    explicit BundleFetch(std::string address) : address_(std::move(address)) {}

    const std::string& address() const { return address_; }
    /// The bundle once done; null before and after a failure.
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }
    /// Empty unless the fetch failed.
    const std::string& error() const { return error_; }

  private:
    friend class BundleCache;
    class Reader;
    void Succeed(std::shared_ptr<AssetBundle> bundle);
    /// Ends with `error`, written as an error line.
    void Fail(std::string error);

    std::string address_;
    std::shared_ptr<AssetBundle> bundle_;
    std::string error_;
};

/// The running engine's bundle cache (in its AssetStore): bundles keyed by address and content
/// hash; without an engine nothing is cached. A bundle
/// whose hash is unchanged is not read or unpacked again: while a fetched bundle is loaded,
/// fetching the same key again gives the same bundle; after it was unloaded, a new bundle is
/// opened from the cached bytes. A new hash for an address reads the address again and replaces
/// the older version in the cache. Main thread only.
class BundleCache {
  public:
    /// Fetches through the cache (no CRC check). Throws std::logic_error when no engine runs.
    static std::shared_ptr<BundleFetch> Fetch(std::string address, const Hash128& hash);
    /// Whether bytes for this address and hash are cached.
    static bool IsVersionCached(std::string_view address, const Hash128& hash);
    /// Cached versions (one per address at most).
    static std::size_t CachedCount();
    /// Forgets every cached version; bundles already fetched stay loaded.
    static void ClearCache();

  private:
    /// Serves a fetch from the cache; false when the key is not cached.
    static bool Serve(BundleFetch& fetch, const Hash128& hash);
    static void Store(BundleFetch& fetch, const Hash128& hash, std::string bytes);
};

}  // namespace zindle
