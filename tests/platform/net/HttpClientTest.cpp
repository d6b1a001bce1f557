/*
 * Checks that HttpClient sends requests in the background but delivers each completion through a
 * MainThreadDispatcher, on the thread that runs its queue. A request counts as pending from the
 * call until its completion has been dealt with, not just until the reply arrives. PollUntil runs
 * the queue when it is given the dispatcher and merely waits when it is not, and the tests use
 * that difference to stop between reply and completion. The last tests destroy the client in such
 * states and expect the remaining completions to be dropped.
 */
#include "platform/net/HttpClient.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/MainThreadDispatcher.h"
#include "support/LoopbackHttpServer.h"

namespace zindle {

using ::testing::HasSubstr;
using tovrin::test::LoopbackHttpServer;
using tovrin::test::PollUntil;

namespace {

// Serves small replies from a loopback server and owns the dispatcher. That dispatcher is not tied
// to an engine, so its queue runs only when a test runs it.
class HttpClientTest : public ::testing::Test {
  protected:
    HttpClientTest() {
        auto& server = http_.Server();
        server.Get("/rank", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("rank:" + req.get_param_value("q"), "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("gone", "text/plain");
        });
        // Blocks the reply until the test releases it, which serves both for timeouts and for
        // requests that are still running when the client goes away.
        server.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            http_.Hold();
            res.set_content("late", "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Sends back the body and the content type joined by a bar, so one comparison covers
            // both.
            res.set_content(req.body + "|" + req.get_header_value("Content-Type"), "text/plain");
        });
    }

    /// Sends through `client` and runs the dispatcher until the completion has run.
    std::optional<HttpResponse> Completed(HttpClient& client, const std::string& url) {
        std::optional<HttpResponse> got;
        client.Get(url, [&](const HttpResponse& response) { got = response; });
        EXPECT_TRUE(PollUntil([&] { return got.has_value(); }, &dispatcher_)) << url;
        return got;
    }

    LoopbackHttpServer http_;
    MainThreadDispatcher dispatcher_;
};

}  // namespace

TEST_F(HttpClientTest, CompletionWaitsForTheDispatcherAndRunsOnItsThread) {
    HttpClient client(dispatcher_);
    int calls = 0;
    HttpResponse got;
    std::thread::id ranOn;
    // The completion records its thread as well, to be compared with the thread that calls
    // RunPending.
    client.Get(http_.Url("/rank?q=abc"), [&](const HttpResponse& response) {
        ++calls;
        got = response;
        ranOn = std::this_thread::get_id();
    });
    EXPECT_EQ(client.PendingCount(), 1u);

    // The reply arrives and is queued, but nothing runs until the main loop runs the queue.
    ASSERT_TRUE(PollUntil([&] { return dispatcher_.PendingCount() == 1; }));
    EXPECT_EQ(calls, 0);
    // Still 1 although the reply is already here, because the completion has not run yet.
    EXPECT_EQ(client.PendingCount(), 1u);

    dispatcher_.RunPending();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(got.statusCode, 200);
    EXPECT_EQ(got.body, "rank:abc");
    EXPECT_EQ(got.error, "");
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST(HttpClientEngineTest, TheEngineDeliversCompletionsDuringItsFrames) {
    LoopbackHttpServer http;
    http.Server().Get("/r", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok", "text/plain");
    });
    Engine engine;
    // Built with the engine, so the queue is run by the engine's frames. The loop below therefore
    // only steps the engine and does not pass the dispatcher to PollUntil.
    MainThreadDispatcher dispatcher(engine);
    HttpClient client(dispatcher);
    std::optional<std::uint64_t> frame;
    client.Get(http.Url("/r"), [&](const HttpResponse& response) {
        EXPECT_TRUE(engine.InFrame());
        EXPECT_EQ(response.body, "ok");
        frame = engine.GetTime().frameCount();
    });
    ASSERT_TRUE(PollUntil([&] {
        engine.Step();
        return frame.has_value();
    }));
    // The completion ran inside a frame, so the frame counter must have reached at least 1.
    EXPECT_GE(*frame, 1u);
}

// A reply with an error status is still a response, with its code and body. Where no reply came at
// all, the status is 0 and the error text says why. Even an address that cannot be used is
// reported through the completion instead of by an exception from Get.
TEST_F(HttpClientTest, ResponsesOfEveryKind) {
    HttpClient client(dispatcher_);

    auto missing = Completed(client, http_.Url("/missing"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->statusCode, 404);
    EXPECT_EQ(missing->body, "gone");
    EXPECT_EQ(missing->error, "");

    auto refused = Completed(client, tovrin::test::RefusedUrl("/rank"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode, 0);
    EXPECT_NE(refused->error, "");

    auto badAddress = Completed(client, "no-scheme-here");
    ASSERT_TRUE(badAddress);
    EXPECT_EQ(badAddress->statusCode, 0);
    EXPECT_THAT(badAddress->error, HasSubstr("unsupported address"));

    // Shortened only now, so the requests above keep the default limit. The held route does not
    // answer by itself, so this request has to run into the 0.2 s.
    client.SetTimeout(0.2);
    auto late = Completed(client, http_.Url("/held"));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->statusCode, 0);
    EXPECT_THAT(late->error, HasSubstr("timed out"));
}

TEST_F(HttpClientTest, PostSendsBodyAndContentType) {
    HttpClient client(dispatcher_);
    std::optional<HttpResponse> got;
    client.Post(http_.Url("/echo"), R"({"score":"1200"})", "application/json",
                [&](const HttpResponse& response) { got = response; });
    ASSERT_TRUE(PollUntil([&] { return got.has_value(); }, &dispatcher_));
    EXPECT_EQ(got->statusCode, 200);
    EXPECT_EQ(got->body, R"({"score":"1200"}|application/json)");
}

TEST_F(HttpClientTest, RequestsWithoutCallbackStillComplete) {
    HttpClient client(dispatcher_);
    client.Get(http_.Url("/rank"), nullptr);
    // With no callback to observe, the pending count is the only sign of completion. It needs the
    // dispatcher to run, just as with a callback.
    ASSERT_TRUE(PollUntil([&] { return client.PendingCount() == 0; }, &dispatcher_));
}

// Destroys the client with one completion queued in the dispatcher and one request still waiting
// at the server. Neither may call back afterwards, since their captures could be gone by then.
TEST_F(HttpClientTest, DestroyingTheClientDropsQueuedAndRunningCompletions) {
    int calls = 0;
    {
        HttpClient client(dispatcher_);
        client.Get(http_.Url("/rank"), [&](const HttpResponse&) { ++calls; });
        client.Get(http_.Url("/held"), [&](const HttpResponse&) { ++calls; });
        // The dispatcher is not passed here. Running the queue would deliver the first completion
        // and lose the state this test needs.
        ASSERT_TRUE(
            PollUntil([&] { return dispatcher_.PendingCount() == 1 && http_.HeldCount() == 1; }));
    }
    // Lets the held reply go on after the client is gone, so a late completion would have its
    // chance to appear before the checks.
    http_.Release();
    dispatcher_.RunPending();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(dispatcher_.PendingCount(), 0u);
}

TEST_F(HttpClientTest, ACompletionMayDestroyItsClient) {
    // Held by pointer so that a completion can destroy the client by resetting it.
    auto client = std::make_unique<HttpClient>(dispatcher_);
    std::vector<std::string> bodies;
    auto destroyClient = [&](const HttpResponse& response) {
        bodies.push_back(response.body);
        // Destroys the client while one of its own completions is running, so the client's code
        // must not touch its members after the callback returns.
        client.reset();
    };
    client->Get(http_.Url("/rank?q=1"), destroyClient);
    client->Get(http_.Url("/rank?q=2"), destroyClient);
    // Stays blocked until the client is gone, so the completion that does run belongs to one of
    // the two rank requests. Which of them is left open, and the final check looks only at the
    // common prefix.
    client->Get(http_.Url("/held"), destroyClient);
    ASSERT_TRUE(PollUntil([&] { return client == nullptr; }, &dispatcher_));
    http_.Release();
    dispatcher_.RunPending();
    // Whichever reply came first destroyed the client; no other completion ran.
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_THAT(bodies[0], HasSubstr("rank:"));
}

}  // namespace zindle
