// tovrin-stats: the game's telemetry client against the reference server on loopback, with the
// records and scores read back from its store; every case runs against each store.

#include "stats/StatsServer.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/scene/MainThreadDispatcher.h"
#include "platform/system/StoredSettings.h"
#include "script/bindings/BindingFixture.h"
#include "services/MyGameAnalyticsMgr.h"
#include "support/AnalyticsKeys.h"
#include "support/LoopbackHttpServer.h"
#include "support/RawConnection.h"
#include "support/TestStores.h"

namespace tovrin {
namespace {

using PlainJson = nlohmann::json;
using M = MyGameAnalyticsMgr;
using stats::ScoreSubmission;
using test::kIv;
using test::kKey;

// Each case runs the game's script binding against a server on a loopback port, over the store
// kind the parameter names. The serving thread runs Serve() while the test thread drives the
// engine, so the order is: script call, Settle(), then look at the store.
class StatsServerTest : public test::BindingFixture,
                        public ::testing::WithParamInterface<test::StoreKind> {
  protected:
    void SetUp() override {
        store = test::TestStore::Open(GetParam(), persistentData.Path());
        // A store kind that cannot be opened here skips the case. The skip leaves SetUp() at this
        // point with server still null, which TearDown() has to expect.
        if (!store) GTEST_SKIP() << test::TestStore::Unavailable(GetParam());
        server = std::make_unique<stats::StatsServer>(store->Get(), kKey, kIv,
                                                      [this](const std::string& line) {
                                                          // Lines arrive while requests are being served,
                                                          // outside the test thread's control, so writing here
                                                          // and reading in Lines() take the same mutex.
                                                          std::lock_guard lock(mutex);
                                                          lines.push_back(line);
                                                      });
        // Port 0 lets the system pick a free port, which Bind() returns. The client's addresses
        // below can only be built once it is known.
        port = server->Bind("127.0.0.1", 0);
        serving = std::thread([this] { server->Serve(); });
        // The client must encrypt with the same key and iv the server was given; with another key
        // its queries would be refused as not decrypting.
        M::AesKey = kKey;
        M::iv = kIv;
        auto& m = M::GetInstance();
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        m.dotUrl = base + "/r?";
        m.getRankUrl = base + "/gr?q=";
        m.setRankUrl = base + "/ur?q=";
        // A script global, so later Eval() calls in the same case can use mgr without fetching it
        // again.
        Eval("mgr = MyGameAnalyticsMgr.GetInstance()");
    }
    void TearDown() override {
        // TearDown() also runs after a skipped SetUp(). There is then no thread to join, and
        // joining an empty std::thread throws.
        if (!server) return;
        // Stop() comes first because join() waits for Serve() to return. The join itself is
        // required: destroying a std::thread that is still joinable ends the process.
        server->Stop();
        serving.join();
    }
    stats::StatsStore& Store() { return store->Get(); }
    // The game's client sends asynchronously. This waits until none of its requests is pending, so
    // store and log checks after a script call must come after it.
    void Settle() {
        test::PollUntil([&] { return engine().Service<zindle::HttpClient>().PendingCount() == 0; },
                        &engine().Service<zindle::MainThreadDispatcher>());
    }
    // Gives back a copy taken under the lock, so callers can loop over it without holding the
    // mutex.
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        return lines;
    }
    // Makes a q value as the game does. The encoding keeps characters such as + and & from getting
    // their query meaning. Passing another key gives a well-formed value the server cannot
    // decrypt.
    static std::string Encrypted(const std::string& text, const std::string& key = kKey) {
        return M::UrlEncode(M::Encrypt(text, key));
    }
    // Asks the server directly and blocks until it answers, so no Settle() is needed. It can send
    // targets the game's client would never build.
    httplib::Result Get(const std::string& target) {
        httplib::Client client("127.0.0.1", port);
        return client.Get(target);
    }
    /// The leaderboard as `uid` reads it.
    PlainJson Leaderboard(const std::string& uid, int topn = 100) {
        // The uid selects the "me" entry and topn limits the "top" list. Without an answer the
        // expectation fails and the result is null JSON.
        auto result =
            Get("/gr?q=" +
                Encrypted(PlainJson{{"game_id", 1003}, {"uid", uid}, {"topn", topn}}.dump()));
        EXPECT_TRUE(result && result->status == 200);
        return result ? PlainJson::parse(result->body) : PlainJson();
    }

    // Declared before the server so that it is destroyed after it: the server is built on
    // store->Get().
    std::unique_ptr<test::TestStore> store;
    std::unique_ptr<stats::StatsServer> server;
    int port = 0;
    std::thread serving;
    std::mutex mutex;
    std::vector<std::string> lines;
};

TEST_P(StatsServerTest, RecordsAndScoresFromTheGameLandInTheStoreAndTheLeaderboardAnswers) {
    Eval(R"(mgr:Dot(2, '{"stage":4,"result":"win"}') mgr:SetRank('1200', '15'))");
    Settle();
    const auto records = Store().Records();
    ASSERT_EQ(records.size(), 1u);
    // The client keeps its own id under "udid" in the stored settings; the record must carry that
    // same id as its uid.
    const std::string udid = zindle::StoredSettings::Of(engine()).GetString("udid");
    EXPECT_EQ(records[0].gameId, 1003);
    EXPECT_EQ(records[0].type, 2);
    EXPECT_EQ(records[0].uid, udid);
    EXPECT_EQ(records[0].param, R"({"stage":4,"result":"win"})");
    // Ids travel as decimal text. std::stoll throws above 2^63 - 1, so together with this bound
    // the id must lie from 2^62 to 2^63 - 1.
    EXPECT_GE(std::stoll(records[0].id), std::int64_t{1} << 62);

    // Written straight to the store, past the server, to give the player a rival: 5000 puts
    // other-player at rank 1 and the game's own 1200 at rank 2.
    Store().Write({ScoreSubmission{"other-player", 5000, "20"}});
    Eval("mgr:SetRank('900', '16')");  // lower than the stored score: kept as it was
    // Clearing reply first means a callback that never runs leaves nil behind, not an older body.
    Eval("reply = nil mgr:GetRank(10, function(body) reply = body end)");
    Settle();
    const auto reply = PlainJson::parse(scripts.GetGlobal("reply").AsString());
    // The reply mixes types: code, score and level are strings, while rank is a number.
    EXPECT_EQ(reply["code"], "200");
    ASSERT_EQ(reply["data"]["top"].size(), 2u);
    EXPECT_EQ(reply["data"]["top"][0]["uid"], "other-player");
    EXPECT_EQ(reply["data"]["top"][1]["score"], "1200");
    EXPECT_EQ(reply["data"]["top"][1]["level"], "15");
    EXPECT_EQ(reply["data"]["me"]["rank"], 2);
    // The server logs a line for a refused request, so an empty list shows that each request of
    // this case was accepted.
    EXPECT_TRUE(Lines().empty());
}

TEST_P(StatsServerTest, AMalformedOrUndecryptableQueryIsRefusedWithOneLineAndNothingStored) {
    // Replacing one character keeps the key's length, so encryption still works and only the
    // server's decryption goes wrong.
    const std::string wrongKey = std::string(kKey).replace(0, 1, "X");
    // A fragment without outer braces, spliced into the record below. Cases about the user part
    // pass their own fragment in its place.
    const std::string user = R"("_user":{"uid":"u","ua":"","ip":"","gaid":"u","device":"d"})";
    // The id and game id are inserted as raw JSON, so the caller decides their type: "7" with its
    // quotes is a string, 1003.5 without them a number.
    const auto record = [&](const std::string& id, const std::string& gameId,
                            const std::string& userPart) {
        return "/r?v=4&game_id=1003&q=" +
               Encrypted(R"({"_id":)" + id + R"(,"_game_id":)" + gameId +
                         R"(,"_type":2,"_time":1,"_v":4,)" + userPart + R"(,"_param":{}})");
    };
    // Values go in raw here too, which lets a case send the score as the string "42" or as the
    // bare number 42.
    const auto score = [&](const std::string& uid, const std::string& value,
                           const std::string& level) {
        return "/ur?q=" + Encrypted(R"({"game_id":1003,"uid":)" + uid + R"(,"score":)" + value +
                                    R"(,"ce":"x","level":)" + level + "}");
    };
    // Each target is paired with the reason it must be refused for. A field of the wrong type
    // counts as missing, as with the bare score 42 or the game id 1003.5. The range cases lie
    // outside signed 64 bits: 9223372036854775808 is 2^63, one more than the largest value. The
    // 5000 nested brackets must end in an ordinary refusal too, although they are balanced.
    const std::vector<std::pair<std::string, std::string>> targets = {
        {"/r?v=4&game_id=1003", "no_q"},
        {"/r?v=4&game_id=1003&q=%%%", "not_base64"},
        {"/r?v=4&game_id=1003&q=" + Encrypted(R"({"_id":"1"})", wrongKey), "not_decrypting"},
        {"/r?v=4&game_id=1003&q=" + Encrypted("[1,2]"), "not_json_object"},
        {record(R"("7")", "1003",
                user + R"(,"x":)" + std::string(5000, '[') + std::string(5000, ']')),
         "not_json_object"},
        {"/r?v=4&game_id=1003&q=" + Encrypted(R"({"_id":"1","_game_id":1003})"), "missing_field"},
        {record(R"("abc")", "1003", user), "not_decimal"},
        {record(R"("99999999999999999999")", "1003", user), "out_of_range"},
        {record(R"("7")", "18446744073709551615", user), "out_of_range"},
        {record(R"("7")", "1003.5", user), "missing_field"},
        {record(R"("7")", "1003", R"("_user":{"uid":"a\u0000b","ip":"","device":"d"})"),
         "control_character"},
        {record(R"("7")", "1003", R"("_user":{"uid":"u","ip":"","device":"d\u007f"})"),
         "control_character"},
        {score(R"("u")", R"("lots")", R"("1")"), "not_decimal"},
        {score(R"("u")", R"(" +42")", R"("1")"), "not_decimal"},
        {score(R"("u")", R"("+42")", R"("1")"), "not_decimal"},
        {score(R"("u")", R"("42 ")", R"("1")"), "not_decimal"},
        {score(R"("u")", R"("1e3")", R"("1")"), "not_decimal"},
        {score(R"("u")", R"("")", R"("1")"), "not_decimal"},
        {score(R"("u")", R"("9223372036854775808")", R"("1")"), "out_of_range"},
        {score(R"("u")", "42", R"("1")"), "missing_field"},
        {score(R"("u")", R"("42")", R"("line\nbreak")"), "control_character"},
        {"/gr?q=" + Encrypted(R"({"game_id":1003,"uid":"u"})"), "missing_field"},
    };
    for (const auto& [target, code] : targets) {
        auto result = Get(target);
        ASSERT_TRUE(result) << code;
        EXPECT_EQ(result->status, 400) << code;
        EXPECT_EQ(PlainJson::parse(result->body)["code"], "400") << code;
    }
    // One line per request, not per reason: several targets share a reason and still log
    // separately.
    EXPECT_EQ(Lines().size(), targets.size());
    EXPECT_TRUE(Store().Records().empty());
    EXPECT_TRUE(Store().Top(10).empty());
    // A refusal line may describe the query but must not carry the encryption key.
    for (const auto& line : Lines()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    auto metrics = Get("/metrics");
    ASSERT_TRUE(metrics);
    // Checks only that each reason has its own label. The counts are left out because several
    // targets add to the same one.
    for (const auto& [target, code] : targets)
        EXPECT_NE(metrics->body.find("tovrin_stats_refusals_total{reason=\"" + code + "\"}"),
                  std::string::npos)
            << code;

    // The edges of what is taken.
    for (const auto& [value, stored] : std::vector<std::pair<std::string, std::string>>{
             {"-9223372036854775808", "-9223372036854775808"}, {"0", "0"}, {"-5", "-5"}}) {
        // The value is part of the uid, as in "edge-5", so each one gets its own entry and no
        // earlier best score can hide it.
        auto result = Get(score("\"edge" + value + "\"", "\"" + value + "\"", R"("1")"));
        ASSERT_TRUE(result && result->status == 200) << value;
        // A submission holds its score as a number, but an entry read back holds text, so the
        // lowest signed 64-bit value is compared digit by digit.
        EXPECT_EQ(Store().Entry("edge" + value)->score, stored);
    }
}

TEST_P(StatsServerTest, PlayersWithEqualScoresHaveTheSameRankInTopAndInTheirOwnEntry) {
    // b and c tie with a, c by raising an earlier lower score: each stays behind who reached the
    // score first; d is alone above them.
    const std::vector<ScoreSubmission> submissions = {
        {"c", 100, "1"}, {"a", 500, "1"}, {"b", 500, "2"}, {"d", 900, "3"},
        {"c", 500, "4"}, {"a", 500, "5"},  // equal to its best: not a new best, keeps its place and
                                           // its level
    };
    // One Write() per submission fixes the order of arrival, which decides the places among equal
    // scores.
    for (const auto& submission : submissions) Store().Write({submission});
    const auto board = Leaderboard("nobody");
    std::vector<std::string> order;
    for (const auto& entry : board["data"]["top"]) order.push_back(entry["uid"]);
    // d leads with 900. The three at 500 follow in the order they reached it: a second, b third, c
    // fifth in the list above.
    EXPECT_EQ(order, (std::vector<std::string>{"d", "a", "b", "c"}));
    EXPECT_EQ(board["data"]["top"][1]["level"], "1");
    // Tied players still get different ranks, here 2, 3 and 4. What must agree is the rank in the
    // top list and the one in the player's own "me" entry.
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(board["data"]["top"][i]["rank"], i + 1);
        EXPECT_EQ(Leaderboard(order[i])["data"]["me"]["rank"], i + 1) << order[i];
    }
    // A uid without a score can read the board, but its own entry is null.
    EXPECT_TRUE(Leaderboard("nobody")["data"]["me"].is_null());
    EXPECT_EQ(Leaderboard("c", 2)["data"]["top"].size(), 2u);
}

TEST_P(StatsServerTest, ALongRecordIsStoredAndOneOverTheRequestLineIsRefusedOnBothSides) {
    // About 40 KB of query, five times the usual HTTP library limit.
    const std::string text(10 * 1000, 'x');
    // The JSON sits inside a single-quoted script string, so the text must hold no single quote or
    // backslash.
    Eval("mgr:Dot(3, '{\"note\":\"" + text + "\"}')");
    Settle();
    ASSERT_EQ(Store().Records().size(), 1u);
    EXPECT_EQ(Store().Records()[0].param, "{\"note\":\"" + text + "\"}");

    // Four times 20 KB passes the server's request line: the client keeps it and says which.
    Eval("mgr:Dot(7, '{\"note\":\"" + std::string(20 * 1000, 'y') + "\"}')");
    Settle();
    // Still the one record from before: the second never reached the store.
    EXPECT_EQ(Store().Records().size(), 1u);
    EXPECT_EQ(log.Count("the record of event 7 would make a request line of"), 1);
    EXPECT_TRUE(Lines().empty());

    // A client that sends one anyway gets 414 with a body, and the server logs one line.
    test::RawConnection raw(port);
    // Sent as raw bytes because the game's client holds such a request back. The 70000 characters
    // of q alone exceed the limit of 65536.
    raw.Send("GET /r?v=4&game_id=1003&q=" + std::string(70 * 1000, 'A') + " HTTP/1.1\r\n\r\n");
    auto reply = raw.Read();
    // The answer must arrive although the request was refused for its length, so the server may
    // not just drop the connection.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 414);
    EXPECT_EQ(PlainJson::parse(reply->body)["code"], "414");
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_NE(Lines()[0].find("longer than 65536"), std::string::npos) << Lines()[0];
}

TEST_P(StatsServerTest, HealthAndMetricsTellRequestsByPathAndStatusAndTheCommits) {
    auto health = Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    // Two records give two requests on /r and two committed writes, the numbers looked for below.
    Eval(R"(mgr:Dot(2, '{"a":1}') mgr:Dot(2, '{"a":2}'))");
    Settle();
    // An unknown path is counted under "other", so made-up paths do not each add a label of their
    // own.
    EXPECT_EQ(Get("/nowhere")->status, 404);
    auto metrics = Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->status, 200);
    const auto& text = metrics->body;
    // The line break after the number is part of the search; without it, 2 would also match 20.
    EXPECT_NE(text.find("tovrin_stats_requests_total{path=\"/r\",status=\"200\"} 2\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("tovrin_stats_requests_total{path=\"/healthz\",status=\"200\"} 1\n"),
              std::string::npos);
    EXPECT_NE(text.find("tovrin_stats_requests_total{path=\"other\",status=\"404\"} 1\n"),
              std::string::npos);
    // Counts writes, not commits. The two records may share a batch or not, so the batch count
    // below is checked for its presence only.
    EXPECT_NE(text.find("tovrin_stats_committed_writes_total 2\n"), std::string::npos);
    EXPECT_NE(text.find("tovrin_stats_batch_commit_seconds_count "), std::string::npos);
    EXPECT_NE(text.find("tovrin_stats_store_errors_total 0\n"), std::string::npos);
}

// Runs every case once per store kind. The names must be unique and made of letters, digits or
// underscores, as gtest requires of parameter names.
INSTANTIATE_TEST_SUITE_P(Stores, StatsServerTest, ::testing::ValuesIn(test::AllStoreKinds()),
                         [](const auto& info) { return test::StoreKindName(info.param); });

}  // namespace
}  // namespace tovrin
