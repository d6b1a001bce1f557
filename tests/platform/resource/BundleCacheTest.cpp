/*
 * Checks how bundles are fetched by address, with and without the cache keyed by address and hash.
 * The fixture packs one bundle and keeps its address, its path and a hash. Tests start a fetch,
 * step the engine until it is done, and then look at the bundle, the cache or the log. Deleting or
 * rewriting the file between fetches, or counting the server's replies, reveals whether a result
 * came from the source or from the cache.
 */
#include "platform/resource/BundleFetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "platform/base/Log.h"
#include "platform/resource/Resources.h"
#include "platform/resource/TextAsset.h"
#include "platform/scene/Engine.h"
#include "support/AssetFixtures.h"
#include "support/LoopbackHttpServer.h"

namespace fs = std::filesystem;

namespace zindle {
namespace {

class BundleCacheTest : public ::testing::Test {
  protected:
    BundleCacheTest() : content(dir) {
        content.Add("bundles/Words/hello.txt", "first version");
        content.Pack();
        address = content.Address("words.zindle3d");
        file = content.StreamingAssets() / "words.zindle3d";
    }

    // Runs one frame and hands back the fetch's bundle (null when it failed).
    std::shared_ptr<AssetBundle> Finish(const std::shared_ptr<BundleFetch>& fetch) {
        // Holds for addresses of files, which one step completes. A fetch over HTTP may take many
        // frames and is polled instead.
        EXPECT_FALSE(fetch->IsDone()) << "a fetch is done in a later frame";
        engine.Step();
        EXPECT_TRUE(fetch->IsDone());
        return fetch->assetBundle();
    }
    // Accepts null and then returns a placeholder text, so a failed fetch shows up as a mismatch
    // in the caller instead of a crash.
    std::string TextOf(const std::shared_ptr<AssetBundle>& bundle) {
        auto text = bundle ? bundle->LoadAsset<TextAsset>("hello") : nullptr;
        return text ? text->text() : "<none>";
    }
    // Repacks the content with a new text; returns the new bundle's hash.
    Hash128 Rewrite(const std::string& text) {
        // Adding the same path again replaces the earlier content.
        content.Add("bundles/Words/hello.txt", text);
        content.Pack();
        // The MD5 of the packed file, which is also what the manifest records for a bundle.
        return Hash128::Md5Of(dir.Read("out/StreamingAssets/words.zindle3d"));
    }

    tovrin::test::TempDir dir;
    tovrin::test::PackedContent content;
    Engine engine;
    std::string address;
    fs::path file;
    // Not the hash of the packed file. The tests fetch with it successfully, so the hash acts as a
    // version key and is not compared with the bytes.
    Hash128 hash = *Hash128::Parse("00112233445566778899aabbccddeeff");
};

TEST_F(BundleCacheTest, AnUnchangedHashIsServedWithoutReadingTheFileAgain) {
    auto first = Finish(BundleCache::Fetch(address, hash));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TextOf(first), "first version");
    EXPECT_TRUE(BundleCache::IsVersionCached(address, hash));

    // While loaded, the same key gives the same bundle.
    fs::remove(file);
    EXPECT_EQ(Finish(BundleCache::Fetch(address, hash)), first);

    // Unloaded, it is opened again from the cached bytes, the file being gone.
    first->Unload(true);
    auto reopened = Finish(BundleCache::Fetch(address, hash));
    ASSERT_NE(reopened, nullptr);
    // The bytes are the same but the object is new, since unloading ended the first one.
    EXPECT_NE(reopened, first);
    EXPECT_EQ(TextOf(reopened), "first version");
    EXPECT_EQ(BundleCache::CachedCount(), 1u);
}

TEST_F(BundleCacheTest, ANewHashReadsTheAddressAgainAndReplacesTheOldVersion) {
    auto first = Finish(BundleCache::Fetch(address, hash));
    first->Unload(true);
    Hash128 second = Rewrite("second version");
    auto updated = Finish(BundleCache::Fetch(address, second));
    EXPECT_EQ(TextOf(updated), "second version");
    EXPECT_TRUE(BundleCache::IsVersionCached(address, second));
    // One address keeps one version: storing the new hash drops the old one, so the count stays at
    // 1.
    EXPECT_FALSE(BundleCache::IsVersionCached(address, hash));
    EXPECT_EQ(BundleCache::CachedCount(), 1u);

    // Another address is a key of its own.
    std::string fourSlashes = "file:///" + file.string();
    auto other = Finish(BundleCache::Fetch(fourSlashes, second));
    // Both addresses lead to the same file, which differs only by an extra slash in the text. The
    // key is the address as written, so this makes a second bundle and a second cache entry.
    EXPECT_NE(other, updated);
    EXPECT_EQ(TextOf(other), "second version");
    EXPECT_EQ(BundleCache::CachedCount(), 2u);
}

TEST_F(BundleCacheTest, TwoFetchesOfOneKeyInOneFrameShareTheBundle) {
    auto a = BundleCache::Fetch(address, hash);
    // Started before the first fetch is done, so there is no loaded bundle to find yet and the two
    // must be brought together when they complete.
    auto b = BundleCache::Fetch(address, hash);
    engine.Step();
    ASSERT_NE(a->assetBundle(), nullptr);
    EXPECT_EQ(a->assetBundle(), b->assetBundle());
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 1u);
}

TEST_F(BundleCacheTest, AnUncachedFetchReadsEveryTime) {
    auto first = Finish(BundleFetch::Uncached(address));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "words.zindle3d");
    auto second = Finish(BundleFetch::Uncached(address));
    // The first bundle is still loaded, yet an uncached fetch opens another instead of handing
    // that one back.
    EXPECT_NE(second, first);
    EXPECT_EQ(BundleCache::CachedCount(), 0u);

    fs::remove(file);
    LogCapture log;
    EXPECT_EQ(Finish(BundleFetch::Uncached(address)), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, address));
}

TEST_F(BundleCacheTest, BadFilesAreLoggedNamingTheAddressAndGiveNoBundle) {
    std::string good = dir.Read("out/StreamingAssets/words.zindle3d");
    // Cutting 30 bytes removes the whole 22-byte end record and more, while the corrupt file keeps
    // its length but has every byte replaced.
    const std::pair<std::string, std::string> files[] = {
        {"truncated.zindle3d", good.substr(0, good.size() - 30)},
        {"corrupt.zindle3d", std::string(good.size(), '\x13')},
        {"foreign.zindle3d", "#!/bin/sh\necho not a bundle\n"},
        {"empty.zindle3d", ""},
    };
    for (const auto& [name, bytes] : files) dir.Write("bad/" + name, bytes);
    // Two failures that come before any bundle bytes are read: a file that does not exist, and an
    // address with no scheme.
    std::vector<std::string> addresses = {
        "file://" + (dir.Path() / "bad/missing.zindle3d").string(),
        "http-less/plain/path.zindle3d"};
    for (const auto& [name, bytes] : files)
        addresses.push_back("file://" + (dir.Path() / "bad" / name).string());

    for (const std::string& bad : addresses) {
        // The cached fetch goes first, so the uncached one also shows that the failure left
        // nothing behind that changes the outcome.
        for (bool cached : {true, false}) {
            LogCapture log;
            auto fetch = cached ? BundleCache::Fetch(bad, hash) : BundleFetch::Uncached(bad);
            EXPECT_EQ(Finish(fetch), nullptr) << bad;
            EXPECT_FALSE(fetch->error().empty()) << bad;
            // Exactly one log line may mention the address, so the layers a fetch passes through
            // must not each report the same failure.
            EXPECT_EQ(log.Count(bad), 1) << bad << ::testing::PrintToString(log.Texts());
            EXPECT_TRUE(log.Contains(LogLevel::Error, bad)) << bad;
            // A failure is not stored as a version.
            EXPECT_FALSE(BundleCache::IsVersionCached(bad, hash)) << bad;
        }
    }
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(BundleCacheTest, HttpAddressesAreFetchedOnceForAnUnchangedHash) {
    tovrin::test::LoopbackHttpServer http;
    std::string bytes = dir.Read("out/StreamingAssets/words.zindle3d");
    // Atomic because the server's handler may run on another thread while the test reads the
    // count.
    std::atomic<int> served{0};
    http.Server().Get("/words.zindle3d", [&](const httplib::Request&, httplib::Response& reply) {
        ++served;
        reply.set_content(bytes, "application/octet-stream");
    });
    auto fetchOver = [&](const std::string& url, bool cached) {
        auto fetch = cached ? BundleCache::Fetch(url, hash) : BundleFetch::Uncached(url);
        // The reply arrives at its own pace, so the engine is stepped repeatedly until the fetch
        // is done or the polling gives up.
        EXPECT_TRUE(tovrin::test::PollUntil([&] {
            engine.Step();
            return fetch->IsDone();
        })) << url;
        return fetch;
    };

    auto first = fetchOver(http.Url("/words.zindle3d"), true);
    EXPECT_EQ(TextOf(first->assetBundle()), "first version");
    // With the bundle unloaded, the next fetch cannot just hand back the open one. The server's
    // count of 1 then proves that the cached bytes were used.
    first->assetBundle()->Unload(true);
    EXPECT_EQ(TextOf(fetchOver(http.Url("/words.zindle3d"), true)->assetBundle()), "first version");
    EXPECT_EQ(served.load(), 1);

    LogCapture log;
    std::string missing = http.Url("/missing.zindle3d");
    // No handler is set for this path, so the server answers 404, and the status has to appear in
    // the error text.
    auto failed = fetchOver(missing, false);
    EXPECT_EQ(failed->assetBundle(), nullptr);
    EXPECT_EQ(failed->error(), "cannot fetch asset bundle " + missing + ": HTTP error 404");
    EXPECT_TRUE(log.Contains(LogLevel::Error, missing));
}

}  // namespace
}  // namespace zindle
