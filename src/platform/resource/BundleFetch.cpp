#include "platform/resource/BundleFetch.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/base/Log.h"
#include "platform/net/WebAddress.h"
#include "platform/net/WebRequest.h"
#include "platform/resource/AssetStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FrameTask.h"

namespace zindle {

namespace {

AssetStore::CachedBundle* FindCached(std::string_view address, const Hash128& hash) {
    AssetStore* store = AssetStore::OfCurrent();
    if (store == nullptr) return nullptr;
    for (auto& entry : store->cache) {
        if (entry.address == address && entry.hash == hash) return &entry;
    }
    return nullptr;
}

}  // namespace

// Reads an address into bytes over one or more frames. Local addresses ("file://",
// "jar:file://") are read on the main thread in the first frame that polls, so a bundle on this
// machine arrives in a fixed frame and headless runs on the virtual clock stay repeatable;
// "http(s)://" addresses go through a web request on its worker thread.
class BundleFetch::Reader {
  public:
    explicit Reader(std::string address) : address_(std::move(address)) {}

    /// True once finished; then bytes() or error() holds the result.
    bool Poll() {
        if (done_) return true;
        if (request_) return Collect();
        if (auto path = LocalPathOfAddress(address_)) {
            ReadFile(*path);
        } else if (IsHttpAddress(address_)) {
            request_ = WebRequest::Get(address_);
            request_->SendWebRequest();
            return Collect();
        } else {
            error_ = "not a file or http address";
        }
        done_ = true;
        return true;
    }
    std::string& bytes() { return bytes_; }
    const std::string& error() const { return error_; }

  private:
    void ReadFile(const std::filesystem::path& path) {
        std::error_code failed;
        const auto status = std::filesystem::status(path, failed);
        if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
            error_ = std::filesystem::is_directory(status) ? "it is a folder, not a file"
                                                           : "it is not a regular file";
            return;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error_ = std::strerror(errno);
            return;
        }
        bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) error_ = "read error";
    }
    bool Collect() {
        if (!request_->IsDone()) return false;
        error_ = request_->error();
        if (error_.empty()) bytes_.assign(request_->bytes().begin(), request_->bytes().end());
        request_.reset();
        done_ = true;
        return true;
    }

    std::string address_;
    std::shared_ptr<WebRequest> request_;
    std::string bytes_;
    std::string error_;
    bool done_ = false;
};

std::shared_ptr<BundleFetch> BundleFetch::Uncached(std::string address) {
    auto fetch = std::make_shared<BundleFetch>(address);
    auto reader = std::make_shared<Reader>(std::move(address));
    StartFrameTask([fetch, reader] {
        if (!reader->Poll()) return false;
        if (!reader->error().empty()) {
            fetch->Fail("cannot fetch asset bundle " + fetch->address() + ": " + reader->error());
            return true;
        }
        std::string error;
        auto bundle =
            AssetBundle::TryLoadFromMemory(std::move(reader->bytes()), fetch->address(), &error);
        if (bundle) {
            fetch->Succeed(std::move(bundle));
        } else {
            fetch->Fail(std::move(error));
        }
        return true;
    });
    return fetch;
}

void BundleFetch::Succeed(std::shared_ptr<AssetBundle> bundle) {
    bundle_ = std::move(bundle);
    MarkDone();
}

void BundleFetch::Fail(std::string error) {
    Log::Error(error);
    error_ = std::move(error);
    MarkDone();
}

std::shared_ptr<BundleFetch> BundleCache::Fetch(std::string address, const Hash128& hash) {
    auto fetch = std::make_shared<BundleFetch>(address);
    auto reader = std::make_shared<BundleFetch::Reader>(std::move(address));
    bool cacheChecked = false;
    StartFrameTask([fetch, reader, hash, cacheChecked]() mutable {
        // The cache is consulted in the frame the work starts, so a fetch made while another
        // of the same key is still reading benefits when that one has finished.
        if (!cacheChecked) {
            cacheChecked = true;
            if (Serve(*fetch, hash)) return true;
        }
        if (!reader->Poll()) return false;
        if (!reader->error().empty()) {
            fetch->Fail("cannot fetch asset bundle " + fetch->address() + ": " + reader->error());
            return true;
        }
        // Another fetch of the same key may have finished while this one read.
        if (Serve(*fetch, hash)) return true;
        Store(*fetch, hash, std::move(reader->bytes()));
        return true;
    });
    return fetch;
}

bool BundleCache::Serve(BundleFetch& fetch, const Hash128& hash) {
    AssetStore::CachedBundle* entry = FindCached(fetch.address(), hash);
    if (entry == nullptr) return false;
    if (auto bundle = entry->bundle.lock(); bundle && !bundle->IsDestroyed()) {
        fetch.Succeed(std::move(bundle));
        return true;
    }
    std::string error;
    auto bundle = AssetBundle::TryLoadFromMemory(*entry->bytes, fetch.address(), &error);
    if (!bundle) {
        fetch.Fail(std::move(error));
        return true;
    }
    entry->bundle = bundle;
    fetch.Succeed(std::move(bundle));
    return true;
}

void BundleCache::Store(BundleFetch& fetch, const Hash128& hash, std::string bytes) {
    auto shared = std::make_shared<const std::string>(std::move(bytes));
    std::string error;
    auto bundle = AssetBundle::TryLoadFromMemory(*shared, fetch.address(), &error);
    if (!bundle) {
        // Bytes that are no bundle are not worth keeping: the next fetch reads again.
        fetch.Fail(std::move(error));
        return;
    }
    auto& cache = AssetStore::Of(Engine::Current()).cache;
    std::erase_if(cache, [&](const auto& entry) { return entry.address == fetch.address(); });
    cache.push_back({fetch.address(), hash, std::move(shared), bundle});
    fetch.Succeed(std::move(bundle));
}

bool BundleCache::IsVersionCached(std::string_view address, const Hash128& hash) {
    return FindCached(address, hash) != nullptr;
}

std::size_t BundleCache::CachedCount() {
    AssetStore* store = AssetStore::OfCurrent();
    return store == nullptr ? 0 : store->cache.size();
}

void BundleCache::ClearCache() {
    if (AssetStore* store = AssetStore::OfCurrent()) store->cache.clear();
}

}  // namespace zindle
