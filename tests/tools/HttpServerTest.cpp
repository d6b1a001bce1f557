// The statistics server's HTTP layer on loopback: slow and idle clients cost no thread, request
// and header limits, the connection cap, pipelined requests and the drain at a stop.

#include "stats/HttpServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "support/LoopbackHttpServer.h"
#include "support/RawConnection.h"

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using stats::HttpRequest;
using stats::HttpResponse;
using stats::HttpServer;
using stats::ProtocolRefusal;
using test::RawConnection;

/// A server whose handler echoes the path, on a thread of its own.
class HttpServerTest : public ::testing::Test {
  protected:
    // Binds before the serving thread starts, so the port is known when Start returns; port 0 lets
    // the system pick a free one. The refusal callback records the code but puts the status in the
    // body, for example {"code":"408"}.
    void Start(stats::HttpServerOptions options = {}) {
        server = std::make_unique<HttpServer>(
            [](const HttpRequest& request, HttpServer::Respond respond) {
                if (request.path == "/late") {
                    // Answered from another thread, after the handler has returned.
                    std::thread([respond] {
                        // The delay lets a test call Stop while this reply is still owed.
                        std::this_thread::sleep_for(200ms);
                        // The thread uses its own copy of respond, since the handler's parameter
                        // is gone by now.
                        respond({200, "text/plain", "late"});
                    }).detach();
                    return;
                }
                respond({200, "text/plain", request.path + "?" + Query(request)});
            },
            [this](const ProtocolRefusal& refusal) {
                // The serving side adds to this list while the test thread may be reading it
                // through Refusals.
                std::lock_guard lock(mutex);
                refusals.push_back(refusal.code);
                return HttpResponse{refusal.status, "application/json",
                                    R"({"code":")" + std::to_string(refusal.status) + R"("})"};
            },
            options);
        port = server->Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        serving = std::thread([this] { server->Serve(); });
    }
    // Stop has to come before join, which otherwise waits for a Serve that was never told to end.
    // Joining here also keeps the serving thread from outliving the members its callbacks use. The
    // stop test joins by itself, hence the joinable check.
    ~HttpServerTest() override {
        if (server) server->Stop();
        if (serving.joinable()) serving.join();
    }
    // Writes each parameter as "name=value;", so the query x=1&y reads "x=1;y=;" and a missing
    // value shows as empty.
    static std::string Query(const HttpRequest& request) {
        std::string text;
        for (const auto& [name, value] : request.query) text += name + "=" + value + ";";
        return text;
    }
    std::vector<std::string> Refusals() {
        std::lock_guard lock(mutex);
        return refusals;
    }

    std::unique_ptr<HttpServer> server;
    int port = 0;
    std::thread serving;
    std::mutex mutex;
    std::vector<std::string> refusals;
};

TEST_F(HttpServerTest, AHundredSlowClientsDoNotDelayOthersAndAreCutOffAtTheHeaderTimeOut) {
    stats::HttpServerOptions options;
    // Far fewer threads than slow clients: if an unfinished request held a thread, the valid
    // requests below would have to wait for the time-out.
    options.threads = 2;
    options.headerTimeout = 500ms;
    Start(options);
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 100; ++i) {
        slow.push_back(std::make_unique<RawConnection>(port));
        ASSERT_TRUE(slow.back()->Send("GET /r?q=1 HTTP/1.1\r\nHost: x\r\n"));
    }
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) {
        RawConnection valid(port);
        ASSERT_TRUE(valid.Send("GET /ok HTTP/1.1\r\n\r\n"));
        auto reply = valid.Read(1s);
        ASSERT_TRUE(reply) << "request " << i;
        EXPECT_EQ(reply->status, 200);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // Another header line does not stretch the time-out.
    for (auto& connection : slow) connection->Send("X-Slow: 1\r\n");
    for (auto& connection : slow) {
        auto reply = connection->Read(2s);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 408);
        EXPECT_TRUE(connection->ClosedWithin(2s));
    }
    EXPECT_EQ(Refusals(), std::vector<std::string>(100, "header_timeout"));
}

TEST_F(HttpServerTest, AnIncompleteBodyTimesOutAndAnIdleConnectionIsClosedWithoutAReply) {
    stats::HttpServerOptions options;
    // Longer than the test's 2 s waits, so that only the 200 ms limits set next can act.
    options.headerTimeout = 5s;
    options.bodyTimeout = 200ms;
    options.idleTimeout = 200ms;
    Start(options);
    RawConnection body(port);
    // Announces 10 body bytes but sends 3, which leaves the server waiting for the other 7.
    body.Send("GET /r HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc");
    auto reply = body.Read(2s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 408);
    EXPECT_TRUE(body.ClosedWithin(2s));

    RawConnection idle(port);
    idle.Send("GET /one HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(idle.Read());
    // After an answered request an idle connection closes in silence: no further reply can be
    // read, and the refusals hold the body time-out alone.
    EXPECT_TRUE(idle.ClosedWithin(2s));
    EXPECT_FALSE(idle.Read(0ms));
    EXPECT_EQ(Refusals(), std::vector<std::string>{"body_timeout"});
}

TEST_F(HttpServerTest, RequestsOverALimitAreRefusedWithTheirStatus) {
    Start();
    struct Case {
        std::string request;
        int status;
        std::string code;
    };
    // The target is 5 + 65536 = 65541 characters, over the 64 KiB limit even without method and
    // version.
    const std::string longTarget = "/r?q=" + std::string(64 * 1024, 'A');
    const std::vector<Case> cases = {
        {"GET " + longTarget + " HTTP/1.1\r\n\r\n", 414, "uri_too_long"},
        {"GET " + longTarget, 414, "uri_too_long"},  // refused before the line ends
        {"GET /r HTTP/1.1\r\nX-Big: " + std::string(17 * 1024, 'b') + "\r\n\r\n", 431,
         "headers_too_large"},
        {"GET /r HTTP/1.1\r\nContent-Length: 70000\r\n\r\n", 413, "body_too_large"},
        {"GET /r HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", 501, "chunked_body"},
        {"GET /r\r\n\r\n", 400, "bad_request_line"},
        {"GET r HTTP/1.1\r\n\r\n", 400, "bad_request_line"},
        {"GET /r HTTP/1.1\r\nno colon\r\n\r\n", 400, "bad_header"},
        {"GET /r HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400, "bad_header"},
    };
    std::vector<std::string> codes;
    for (const auto& c : cases) {
        // A refusal closes its connection, so each case opens a new one. Waiting for each reply
        // before the next request keeps the recorded refusals in case order for the comparison
        // after the loop.
        RawConnection connection(port);
        connection.Send(c.request);
        auto reply = connection.Read();
        ASSERT_TRUE(reply) << c.code;
        EXPECT_EQ(reply->status, c.status) << c.code;
        EXPECT_EQ(reply->body, R"({"code":")" + std::to_string(c.status) + R"("})");
        EXPECT_TRUE(connection.ClosedWithin(2s)) << c.code;
        codes.push_back(c.code);
    }
    EXPECT_EQ(Refusals(), codes);

    // A request line of exactly the limit is taken.
    const std::string fits = "/r?q=" + std::string(64 * 1024 - 5 - 13, 'A');
    // The line counts 4 characters for "GET ", 65523 for the target and 9 for " HTTP/1.1", which
    // makes 65536 without its line end.
    RawConnection connection(port);
    connection.Send("GET " + fits + " HTTP/1.1\r\n\r\n");
    auto reply = connection.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
}

TEST_F(HttpServerTest, PipelinedRequestsOnOneConnectionAreAnsweredInOrderWithTheirQueries) {
    Start();
    RawConnection connection(port);
    // One send carries all three requests, so the server must find their borders: the 3 body bytes
    // of /b run straight into GET /c. In the first query %41 is A, %2b a literal plus and the bare
    // + a space, hence "A+ b".
    connection.Send(
        "GET /a?x=%41%2b+b&y HTTP/1.1\r\n\r\nGET /b HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"
        "GET /c HTTP/1.1\r\nConnection: close\r\n\r\n");
    for (const char* expected : {"/a?x=A+ b;y=;", "/b?", "/c?"}) {
        auto reply = connection.Read();
        ASSERT_TRUE(reply) << expected;
        EXPECT_EQ(reply->body, expected);
    }
    EXPECT_TRUE(connection.ClosedWithin(2s));
}

TEST_F(HttpServerTest, ConnectionsBeyondTheCapAreAnswered503AndTheOthersServed) {
    stats::HttpServerOptions options;
    options.maxConnections = 3;
    Start(options);
    std::vector<std::unique_ptr<RawConnection>> open;
    for (int i = 0; i < 3; ++i) {
        open.push_back(std::make_unique<RawConnection>(port));
        open.back()->Send("GET /held HTTP/1.1\r\n\r\n");
        ASSERT_TRUE(open.back()->Read());  // kept alive, so the connection stays counted
    }
    // Sends nothing, because the 503 answers the connection itself and not a request.
    RawConnection extra(port);
    auto refused = extra.Read();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(Refusals(), std::vector<std::string>{"too_many_connections"});
    open[0]->Send("GET /still HTTP/1.1\r\n\r\n");
    auto reply = open[0]->Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
}

TEST_F(HttpServerTest, StopWritesTheRepliesInFlightBeforeServeReturnsAndTakesNoMore) {
    Start();
    RawConnection connection(port);
    connection.Send("GET /late HTTP/1.1\r\n\r\n");
    // 50 ms is well below the 200 ms the late reply takes, so Stop arrives while it is pending.
    std::this_thread::sleep_for(50ms);  // the request is with the handler
    server->Stop();
    auto reply = connection.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "late");
    EXPECT_NE(reply->head.find("Connection: close"), std::string::npos);
    // The last check needs Serve to have returned, as the port must refuse new connections from
    // then on.
    serving.join();
    EXPECT_THROW(RawConnection{port}, std::runtime_error);
}

}  // namespace
}  // namespace tovrin
