/*
 * Runs WebRequest against an HTTP server inside the test process and against files in a temporary
 * folder. A test creates a request, starts it with SendWebRequest, polls IsDone and only then
 * reads the results, which throw before that point. Pages that call Hold keep a request in
 * mid-flight until the test calls Release, so its running state can be looked at without a race.
 * File addresses go through the same calls but carry no HTTP status.
 */
#include "platform/net/WebRequest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"

namespace zindle {

using ::testing::HasSubstr;
using tovrin::test::LoopbackHttpServer;
using tovrin::test::PollUntil;

namespace {

// Bytes in each half of the /halves body. The first half is all 'a' and the second all 'b', so a
// lost or swapped half shows in the text.
constexpr std::size_t kHalf = 1000;

class WebRequestTest : public ::testing::Test {
  protected:
    WebRequestTest() {
        auto& server = http_.Server();
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        // The handler reaches http_ through this, so it may run only while the fixture is alive.
        server.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
            http_.Hold();
            res.set_content("late", "text/plain");
        });
        // Sends half of a body of known length, then waits for the test before the rest.
        server.Get("/halves", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(2 * kHalf, "application/octet-stream",
                                     [this](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The provider is called again with the offset reached so
                                         // far: at 0 it writes 1000 bytes at once, at 1000 it
                                         // holds first. Until the release the client therefore has
                                         // exactly half of the body.
                                         if (offset >= kHalf) http_.Hold();
                                         std::string part(kHalf, offset == 0 ? 'a' : 'b');
                                         return sink.write(part.data(), part.size());
                                     });
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Joins body and header with "|" so that one comparison of the text covers both.
            res.set_content(req.body + "|" + req.get_header_value("Content-Type"), "text/plain");
        });
    }

    // Returns the request even if it never finished, because ASSERT cannot be used in a function
    // that returns a value. The failure is recorded, and reading the results would then throw.
    static std::shared_ptr<WebRequest> Fetch(const std::string& url) {
        auto request = WebRequest::Get(url);
        request->SendWebRequest();
        EXPECT_TRUE(PollUntil([&] { return request->IsDone(); })) << url;
        return request;
    }

    // Built anew for each test along with the fixture, so holds and releases do not carry over
    // into the next one.
    LoopbackHttpServer http_;
};

}  // namespace

TEST_F(WebRequestTest, GetOfAServedPage) {
    auto request = Fetch(http_.Url("/hello"));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello world");
    EXPECT_EQ(request->bytes().size(), 11u);
    EXPECT_EQ(request->Progress(), 1.0f);
}

TEST_F(WebRequestTest, NotFoundIsAnErrorThatKeepsTheBody) {
    auto request = Fetch(http_.Url("/missing"));
    EXPECT_EQ(request->responseCode(), 404);
    EXPECT_EQ(request->error(), "HTTP error 404");
    EXPECT_EQ(request->text(), "no such page");
}

TEST_F(WebRequestTest, RefusedConnectionIsAnErrorWithoutResponse) {
    auto request = Fetch(tovrin::test::RefusedUrl("/hello"));
    // Code 0 means that no HTTP response arrived, unlike the 404 above, where the server did
    // answer.
    EXPECT_EQ(request->responseCode(), 0);
    // The first letter is left out so that "Connect" and "connect" both match.
    EXPECT_THAT(request->error(), HasSubstr("onnect"));
    EXPECT_TRUE(request->bytes().empty());
}

TEST_F(WebRequestTest, PostSendsTheBodyAndContentType) {
    auto request = WebRequest::Post(http_.Url("/echo"), "a=1&b=中", "text/plain; charset=utf-8");
    request->SendWebRequest();
    ASSERT_TRUE(PollUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "a=1&b=中|text/plain; charset=utf-8");
}

TEST_F(WebRequestTest, ProgressFollowsTheBodyAndResultsAppearOnlyWhenDone) {
    auto request = WebRequest::Get(http_.Url("/halves"));
    request->SendWebRequest();
    // 1000 of 2000 bytes make 0.5. The server holds the rest, so the checks up to the release
    // cannot be overtaken by the end of the request.
    ASSERT_TRUE(PollUntil([&] { return request->Progress() >= 0.5f; }));
    EXPECT_FALSE(request->IsDone());
    EXPECT_LT(request->Progress(), 1.0f);
    EXPECT_THROW(request->bytes(), std::logic_error);
    EXPECT_THROW(request->error(), std::logic_error);

    http_.Release();
    ASSERT_TRUE(PollUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), std::string(kHalf, 'a') + std::string(kHalf, 'b'));
}

TEST_F(WebRequestTest, TimeoutEndsARequestWithAnError) {
    auto request = WebRequest::Get(http_.Url("/held"));
    // Has to come before SendWebRequest, after which the setter throws. This test never releases
    // the page, so the timeout is what ends the request.
    request->setTimeout(0.2);
    EXPECT_EQ(request->timeout(), 0.2);
    request->SendWebRequest();
    ASSERT_TRUE(PollUntil([&] { return request->IsDone(); }));
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_THAT(request->error(), HasSubstr("timed out"));
}

TEST_F(WebRequestTest, DestroyingOrDisposingARunningRequestIsSafe) {
    auto dropped = WebRequest::Get(http_.Url("/held"));
    dropped->SendWebRequest();
    auto disposed = WebRequest::Get(http_.Url("/held"));
    disposed->SendWebRequest();
    // Waits until the server holds both requests, so that both are really under way when one is
    // dropped and the other disposed.
    ASSERT_TRUE(PollUntil([&] { return http_.HeldCount() == 2; }));

    dropped.reset();
    disposed->Dispose();
    EXPECT_TRUE(disposed->IsDisposed());
    // A disposed request counts as done, so a loop polling IsDone comes to an end. Done alone
    // therefore does not mean that the results may be read.
    EXPECT_TRUE(disposed->IsDone());
    EXPECT_THROW(disposed->text(), std::logic_error);
    // A second Dispose must do no harm.
    disposed->Dispose();
    disposed.reset();
    http_.Release();
    // The server still answers afterwards: nothing was left wedged.
    EXPECT_EQ(Fetch(http_.Url("/hello"))->text(), "hello world");
}

TEST_F(WebRequestTest, MisuseThrows) {
    auto request = WebRequest::Get(http_.Url("/hello"));
    EXPECT_THROW(request->text(), std::logic_error);
    request->SendWebRequest();
    // The page answers at once, so the first send may be running or already finished here; sending
    // again has to throw in both cases.
    EXPECT_THROW(request->SendWebRequest(), std::logic_error);
    EXPECT_THROW(request->setTimeout(1), std::logic_error);
    ASSERT_TRUE(PollUntil([&] { return request->IsDone(); }));

    auto unsent = WebRequest::Get(http_.Url("/hello"));
    unsent->Dispose();
    EXPECT_THROW(unsent->SendWebRequest(), std::logic_error);
}

TEST_F(WebRequestTest, ARoutineWaitsForTheRequestAcrossFrames) {
    Engine engine;
    auto object = SceneObject::Create("Fetcher");
    auto host = object->AddComponent<Behaviour>();
    auto request = WebRequest::Get(http_.Url("/held"));
    std::string seen;
    // The closure needs a name that lives on: a coroutine lambda finds its captures through the
    // closure object, and a temporary one would be gone by the time the routine resumes.
    auto fetch = [&]() -> Routine {
        request->SendWebRequest();
        co_await WaitFor(request);
        seen = request->text();
    };
    host->StartRoutine(fetch());
    // Three frames pass while the page is held, so the routine must still be waiting and seen
    // still empty.
    engine.RunFrames(3);
    EXPECT_EQ(seen, "");

    http_.Release();
    ASSERT_TRUE(PollUntil([&] {
        // Each poll also steps the engine, giving the waiting routine a frame in which to go on
        // once the request is done.
        engine.Step();
        return !seen.empty();
    }));
    EXPECT_EQ(seen, "late");
}

TEST(WebRequestFileTest, FileAddressesReadTheNamedFile) {
    tovrin::test::TempDir dir;
    dir.Write("data/files.txt", "lua/Main.lua|0123\n");
    // A plain folder plays the archive: with "!" removed, "apk!/assets/lua/Main.lua" names this
    // very file.
    dir.Write("apk/assets/lua/Main.lua", "print('packaged')");
    const std::string root = dir.Str();  // absolute, starts with "/"
    struct Case {
        std::string address;
        std::string text;
    };
    const Case cases[] = {
        {"file://" + root + "/data/files.txt", "lua/Main.lua|0123\n"},
        {"file:///" + root + "/data/files.txt", "lua/Main.lua|0123\n"},
        {"jar:file://" + root + "/apk!/assets/lua/Main.lua", "print('packaged')"},
    };
    for (const Case& c : cases) {
        auto request = WebRequest::Get(c.address);
        request->SendWebRequest();
        ASSERT_TRUE(PollUntil([&] { return request->IsDone(); })) << c.address;
        EXPECT_EQ(request->error(), "") << c.address;
        // Stays 0 on success too, so for files only error() tells success from failure.
        EXPECT_EQ(request->responseCode(), 0) << c.address;
        EXPECT_EQ(request->text(), c.text) << c.address;
    }
}

TEST(WebRequestFileTest, MissingFilesAndUnknownSchemesAreErrors) {
    tovrin::test::TempDir dir;
    const std::string addresses[] = {
        "file://" + dir.Str() + "/absent.txt",
        "file://" + dir.Str(),  // a folder, not a file
        "jar:file://" + dir.Str() + "/apk!/assets/absent",
        "ftp://127.0.0.1/x",
    };
    // Bad addresses must not throw from Get or SendWebRequest; each request ends as done, with an
    // error and no bytes.
    for (const std::string& address : addresses) {
        auto request = WebRequest::Get(address);
        request->SendWebRequest();
        ASSERT_TRUE(PollUntil([&] { return request->IsDone(); })) << address;
        EXPECT_NE(request->error(), "") << address;
        EXPECT_TRUE(request->bytes().empty()) << address;
    }
}

}  // namespace zindle
