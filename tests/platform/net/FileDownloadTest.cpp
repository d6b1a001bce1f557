/*
 * Runs FileDownload against a loopback HTTP server and file addresses, and checks the files on
 * disk, the reported state and the callbacks. A download works on its own thread, so the tests
 * poll for IsDone or for a recorded event and read shared records under a mutex. Data is expected
 * to gather in a ".part" file beside the target, which may be neither left behind nor allowed to
 * disturb an existing target on failure. The later tests hold the server in the middle of a reply,
 * so that cancelling and destroying happen at a known point.
 */
#include "platform/net/FileDownload.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"

namespace zindle {

using ::testing::HasSubstr;
using tovrin::test::LoopbackHttpServer;
using tovrin::test::PollUntil;

namespace {

// 307200 bytes of letters that repeat every 23 bytes. As 23 shares no factor with power-of-two
// block sizes, a block that is lost, doubled or swapped would shift the letters and show up in the
// comparison.
const std::string kBody = [] {
    std::string body(300 * 1024, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 23);
    return body;
}();

/// What the callbacks saw. They run on the download's thread, so everything is locked.
struct Recorder {
    // One progress call, together with whether the target file existed at that moment. This lets a
    // test check the order of the final rename or copy and the last event.
    struct Event {
        DownloadProgress progress;
        bool targetExisted;
    };
    std::mutex mutex;
    std::vector<Event> events;
    std::vector<std::string> completions;
    std::vector<std::thread::id> threads;

    // Builds callbacks that write into this recorder. They capture the recorder by pointer, so it
    // has to outlive the download that uses them; the tests declare it before the download for
    // that reason. The target path is copied into the callback.
    FileDownload::Options Options(const std::filesystem::path& target) {
        FileDownload::Options options;
        options.onProgress = [this, target](const DownloadProgress& progress) {
            std::lock_guard lock(mutex);
            events.push_back({progress, std::filesystem::exists(target)});
            threads.push_back(std::this_thread::get_id());
        };
        options.onComplete = [this](const std::string& error) {
            std::lock_guard lock(mutex);
            completions.push_back(error);
            threads.push_back(std::this_thread::get_id());
        };
        return options;
    }
};

class FileDownloadTest : public ::testing::Test {
  protected:
    // Sets up four replies: a complete one, a 404, one that breaks off halfway, and one that
    // pauses halfway until the test lets it go on.
    FileDownloadTest() {
        auto& server = http_.Server();
        server.Get("/big.bin", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kBody, "application/octet-stream");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such file", "text/plain");
        });
        // Promises 2000 bytes, sends 1000, then drops the connection.
        server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(2000, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The provider is called again for the rest with offset
                                         // 1000. Returning false there ends the reply short of the
                                         // promised length.
                                         if (offset > 0) return false;
                                         std::string part(1000, 'x');
                                         return sink.write(part.data(), part.size());
                                     });
        });
        // Sends 1000 of 2000 bytes, then waits for the test.
        server.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(2000, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first 1000 bytes go out at once, and the second
                                         // call blocks in Hold. A download of this address has
                                         // therefore received data but cannot finish.
                                         if (offset > 0) http_.Hold();
                                         std::string part(1000, 'y');
                                         return sink.write(part.data(), part.size());
                                     });
        });
    }

    // Appends to the whole file name instead of replacing the extension, so big.bin gives
    // big.bin.part.
    std::filesystem::path Temp(const std::filesystem::path& target) {
        auto temp = target;
        temp += ".part";
        return temp;
    }

    LoopbackHttpServer http_;
    tovrin::test::TempDir dir_;
    Recorder recorder_;
};

}  // namespace

TEST_F(FileDownloadTest, DownloadsWithProgressOnItsOwnThreadAndCompletesOnce) {
    auto target = dir_.Path() / "big.bin";
    auto download = FileDownload::Start(http_.Url("/big.bin"), target, recorder_.Options(target));
    // The completion record is read right after this, so the test also relies on IsDone turning
    // true only once the completion callback has run.
    ASSERT_TRUE(PollUntil([&] { return download->IsDone(); }));

    EXPECT_TRUE(download->Succeeded());
    EXPECT_EQ(download->Error(), "");
    EXPECT_EQ(dir_.Read("big.bin"), kBody);
    EXPECT_FALSE(std::filesystem::exists(Temp(target)));

    // Held to the end of the test, because the recorder's lists are written from the download's
    // thread.
    std::lock_guard lock(recorder_.mutex);
    ASSERT_EQ(recorder_.completions, (std::vector<std::string>{""}));
    ASSERT_FALSE(recorder_.events.empty());
    const auto& last = recorder_.events.back();
    EXPECT_EQ(last.progress.bytesReceived, kBody.size());
    EXPECT_EQ(last.progress.totalBytes, kBody.size());
    EXPECT_EQ(last.progress.percentage, 100);
    EXPECT_TRUE(last.targetExisted)
        << "the event for the last byte comes after the file is in place";
    std::uint64_t previous = 0;
    // Leaves out the last event, which was checked above. All earlier ones must stay below 100
    // percent, never go backwards, and come before the target exists, so a listener that sees 100
    // can open the file.
    for (std::size_t i = 0; i + 1 < recorder_.events.size(); ++i) {
        const auto& event = recorder_.events[i];
        EXPECT_GE(event.progress.bytesReceived, previous);
        EXPECT_LT(event.progress.percentage, 100);
        EXPECT_FALSE(event.targetExisted);
        previous = event.progress.bytesReceived;
    }
    // Covers progress and completion calls alike, since both record their thread.
    for (auto id : recorder_.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(FileDownloadTest, AFileAddressIsCopied) {
    auto source = dir_.Write("packaged/lua/Main.lua", "print('hi')");
    auto target = dir_.Path() / "Main.lua";
    // Started without options, so the download also has to work with no callbacks set.
    auto download = FileDownload::Start("file://" + source.string(), target);
    ASSERT_TRUE(PollUntil([&] { return download->IsDone(); }));
    EXPECT_TRUE(download->Succeeded());
    EXPECT_EQ(dir_.Read("Main.lua"), "print('hi')");
}

// Runs the same checks over HTTP and file failures. Each case starts from an existing target with
// known content, which must survive, and expects exactly one completion carrying the same text as
// Error.
TEST_F(FileDownloadTest, AFailedDownloadLeavesTheTargetAsItWas) {
    struct Case {
        std::string name;
        std::string url;
        std::string error;
    };
    const Case cases[] = {
        {"not found", http_.Url("/missing"), "HTTP error 404"},
        {"cut short", http_.Url("/cut"), ""},
        {"refused", tovrin::test::RefusedUrl("/big.bin"), ""},
        {"missing file", "file://" + dir_.Str() + "/absent.bin", "file not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto target = dir_.Path() / "kept.bin";
        dir_.Write("kept.bin", "old content");
        // Fresh for each case, so that completions do not add up across cases. It is declared
        // before the download and so destroyed after it.
        Recorder recorder;
        auto download = FileDownload::Start(c.url, target, recorder.Options(target));
        ASSERT_TRUE(PollUntil([&] { return download->IsDone(); }));

        EXPECT_FALSE(download->Succeeded());
        EXPECT_THAT(download->Error(), HasSubstr(c.error));
        EXPECT_NE(download->Error(), "");
        EXPECT_EQ(dir_.Read("kept.bin"), "old content");
        EXPECT_FALSE(std::filesystem::exists(Temp(target)));
        std::lock_guard lock(recorder.mutex);
        EXPECT_EQ(recorder.completions, (std::vector<std::string>{download->Error()}));
        // Progress may be reported before a failure, as with the reply that is cut short, but it
        // must not reach 100.
        for (const auto& event : recorder.events) EXPECT_LT(event.progress.percentage, 100);
    }
}

TEST_F(FileDownloadTest, ATargetFolderThatDoesNotExistFails) {
    auto target = dir_.Path() / "no-folder" / "x.bin";
    auto download = FileDownload::Start(http_.Url("/big.bin"), target);
    ASSERT_TRUE(PollUntil([&] { return download->IsDone(); }));
    EXPECT_THAT(download->Error(), HasSubstr("cannot write"));
    // The missing folder must not be created as a side effect of the failed attempt.
    EXPECT_FALSE(std::filesystem::exists(target.parent_path()));
}

TEST_F(FileDownloadTest, DestroyingARunningDownloadCancelsItQuietly) {
    auto target = dir_.Path() / "held.bin";
    auto download = FileDownload::Start(http_.Url("/held"), target, recorder_.Options(target));
    // Waits for the first progress event, which proves that data is flowing. The other 1000 bytes
    // are held back, so the download is certain to be unfinished when it is destroyed.
    ASSERT_TRUE(PollUntil([&] {
        std::lock_guard lock(recorder_.mutex);
        return !recorder_.events.empty();
    }));
    EXPECT_FALSE(download->IsDone());

    // The files are checked straight afterwards without polling, so destroying the download has to
    // stop it and remove its temporary file before reset returns.
    download.reset();
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(Temp(target)));
    std::lock_guard lock(recorder_.mutex);
    EXPECT_TRUE(recorder_.completions.empty());
}

TEST_F(FileDownloadTest, CancelReportsCancelledAndRunsNoMoreCallbacks) {
    auto target = dir_.Path() / "held.bin";
    auto download = FileDownload::Start(http_.Url("/held"), target, recorder_.Options(target));
    // Waits until the server is blocked in the second half of the reply, so the cancel hits a
    // transfer that is under way.
    ASSERT_TRUE(PollUntil([&] { return http_.HeldCount() == 1; }));
    // Unlike destruction, Cancel leaves an object that can still be asked: it becomes done with an
    // error of its own. The completion callback stays silent all the same, so callers have to look
    // at the state.
    download->Cancel();
    ASSERT_TRUE(PollUntil([&] { return download->IsDone(); }));
    EXPECT_FALSE(download->Succeeded());
    EXPECT_EQ(download->Error(), "the request was cancelled");
    EXPECT_FALSE(std::filesystem::exists(Temp(target)));
    std::lock_guard lock(recorder_.mutex);
    EXPECT_TRUE(recorder_.completions.empty());
}

// The callback runs on the download's thread and drops the test's only reference there. A
// destructor that simply waited for that thread would be waiting for itself.
TEST_F(FileDownloadTest, TheLastReferenceMayBeDroppedInsideTheCompletionCallback) {
    auto target = dir_.Path() / "held.bin";
    // Guards holder and completed, which both the test and the callback touch.
    std::mutex mutex;
    std::shared_ptr<FileDownload> holder;
    bool completed = false;
    FileDownload::Options options;
    options.onComplete = [&](const std::string& error) {
        std::lock_guard lock(mutex);
        EXPECT_EQ(error, "");
        holder.reset();
        completed = true;
    };
    {
        // Held across Start and the assignment. Otherwise a quick callback could reset holder
        // while it was still null, and the assignment would then store a reference that nobody
        // drops inside the callback.
        std::lock_guard lock(mutex);
        holder = FileDownload::Start(http_.Url("/held"), target, std::move(options));
    }
    http_.Release();
    ASSERT_TRUE(PollUntil([&] {
        std::lock_guard lock(mutex);
        return completed;
    }));
    // Both halves of 1000 bytes have to be there. The file is read right after the completion was
    // seen, so it must be in place before that callback runs.
    EXPECT_EQ(dir_.Read("held.bin"), std::string(2000, 'y'));
}

}  // namespace zindle
