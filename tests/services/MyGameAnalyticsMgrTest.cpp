// The telemetry and leaderboard client against a real statistics endpoint on loopback, and its
// message encoding helpers.

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>

#include "core/LocalTimestamp.h"
#include "gameplay/GameTools.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/MainThreadDispatcher.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/system/Application.h"
#include "platform/system/StoredSettings.h"
#include "script/bindings/BindingFixture.h"
#include "services/MyGameAnalyticsMgr.h"
#include "support/AnalyticsKeys.h"
#include "support/LoopbackHttpServer.h"

namespace tovrin {
namespace {

using Json = nlohmann::ordered_json;
using M = MyGameAnalyticsMgr;

using test::kIv;
using test::kKey;

// Sends telemetry events and leaderboard requests from scripts to an HTTP server on loopback and
// inspects what arrived. The fixture sets the client's static key and iv, points its three URLs at
// the server, and has the server's handler store incoming requests under a mutex. A test calls the
// manager from a script, runs Settle until no request is pending, and then decrypts the stored
// query. Replies and failures come back through the main-thread dispatcher, so a test that reads
// results before Settle may see nothing. The encoding helpers are checked directly, without the
// server.
class MyGameAnalyticsMgrTest : public test::BindingFixture {
  protected:
    MyGameAnalyticsMgrTest() {
        // Key and iv are static and outlive a test, so they are set again for each one; the test
        // that puts in a key of the wrong length would otherwise spoil those after it.
        M::AesKey = kKey;
        M::iv = kIv;
        // The handler runs on a server thread, at the same time as the test's own code.
        server.Server().Get(R"(/(r|gr|ur))", [this](const httplib::Request& req,
                                                    httplib::Response& res) {
            {
                // The inner block releases the lock before the reply is built.
                std::lock_guard lock(mutex);
                requests.push_back(req);
            }
            if (req.path == "/gr") {
                const auto query = Json::parse(M::Decrypt(req.get_param_value("q"), kKey));
                // The reply repeats the requested count, so a test can tell which of two reads was
                // answered.
                res.set_content("top " + std::to_string(query["topn"].get<int>()), "text/plain");
            }
            res.status = req.path == "/ur" ? scoreStatus : 200;
        });
        auto& m = M::GetInstance();
        // This URL ends at the question mark and the other two at "q=": an event builds its whole
        // query, with version and game id, while the leaderboard calls append just the encrypted
        // text.
        m.dotUrl = server.Url("/r?");
        m.getRankUrl = server.Url("/gr?q=");
        m.setRankUrl = server.Url("/ur?q=");
        // Fixed names make the device field of a record predictable.
        zindle::Application::Of(engine()).setDeviceName("desk");
        zindle::Application::Of(engine()).setDeviceModel("model-9");
        Eval("calls = {} mgr = MyGameAnalyticsMgr.GetInstance()");
    }

    // The handler writes the members below and may still be running for a request in flight.
    ~MyGameAnalyticsMgrTest() override { server.Stop(); }

    size_t RequestCount() {
        std::lock_guard lock(mutex);
        return requests.size();
    }
    // Returns a copy, so the caller holds no reference into a vector that the handler may still
    // extend. An index past the end throws.
    httplib::Request RequestAt(size_t i) {
        std::lock_guard lock(mutex);
        return requests.at(i);
    }
    // The dispatcher is passed along so that callbacks queued for the main thread get their turn
    // while the test waits.
    bool WaitFor(const std::function<bool()>& done) {
        return test::PollUntil(done, &engine().Service<zindle::MainThreadDispatcher>());
    }
    /// Runs the main loop's hand-over until no request is in flight.
    void Settle() {
        // The result of the wait is dropped; the request counts and log checks after it show
        // whether the work was done.
        WaitFor([&] { return engine().Service<zindle::HttpClient>().PendingCount() == 0; });
    }

    // Members are destroyed in reverse order, so the mutex and the list would go before the server
    // that uses them. The destructor's explicit Stop comes ahead of that.
    test::LoopbackHttpServer server;
    std::mutex mutex;
    std::vector<httplib::Request> requests;
    // The status the handler gives to score submissions. The test that changes it does so after
    // Settle, with no request in flight.
    int scoreStatus = 200;
};

TEST_F(MyGameAnalyticsMgrTest, EventRecordsReachTheServerEncryptedAndDecryptFieldByField) {
    Eval(
        R"(mgr:Dot(0, '{"a":1}') mgr:Dot(5, nil) mgr:Dot(7, '{"stage":3,"name":"sea","z":[1,2]}'))");
    Settle();
    // Three events were called and one arrived: type 0 and a nil parameter send nothing.
    ASSERT_EQ(RequestCount(), 1u);
    const auto request = RequestAt(0);
    // The query: version, game id, then %xx groups only.
    std::smatch match;
    // The match covers the whole target, so no further parameter may follow. Two digits per group
    // are enough here, although UrlEncode drops leading zeros, because the lowest Base64 character
    // is '+', 0x2b.
    ASSERT_TRUE(std::regex_match(request.target, match,
                                 std::regex(R"(/r\?v=(\d+)&game_id=1003&q=((%[0-9a-f]{2})+))")))
        << request.target;
    EXPECT_EQ(match[1].str(), std::to_string(M::GetVersion()));

    // The server library has already undone the percent encoding, so what is left is the encrypted
    // text.
    const std::string text = M::Decrypt(request.get_param_value("q"), kKey);
    // The sample values hold no white space either, so any found would come from the JSON layout.
    EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos);
    EXPECT_EQ(text.rfind(R"({"_id":")", 0), 0u);
    EXPECT_NE(text.find(R"("_param":{"stage":3,"name":"sea","z":[1,2]}})"), std::string::npos);
    const auto record = Json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : record.items()) keys.push_back(key);
    // Field order can be compared because ordered_json keeps the order of the text, where the
    // library's default type would sort the keys.
    EXPECT_EQ(keys, (std::vector<std::string>{"_id", "_game_id", "_type", "_time", "_v", "_user",
                                              "_param"}));
    // The id travels as a JSON string and is turned back into a number here.
    const auto id = std::stoll(record["_id"].get<std::string>());
    EXPECT_GE(id, std::int64_t{1} << 62);
    EXPECT_EQ(record["_game_id"], 1003);
    EXPECT_EQ(record["_type"], 7);
    // The allowance covers the time between building the record and this check.
    EXPECT_NEAR(record["_time"].get<double>(), static_cast<double>(LocalTimestamp::Now()), 5);
    EXPECT_EQ(record["_v"], M::GetVersion());
    const auto& user = record["_user"];
    std::vector<std::string> userKeys;
    for (const auto& [key, value] : user.items()) userKeys.push_back(key);
    EXPECT_EQ(userKeys, (std::vector<std::string>{"uid", "ua", "ip", "gaid", "device"}));
    EXPECT_EQ(user["uid"].get<std::string>().size(), 32u);
    // One identifier serves as uid and gaid, and it is the one kept in the stored settings as
    // "udid".
    EXPECT_EQ(user["uid"], user["gaid"]);
    EXPECT_EQ(user["uid"], zindle::StoredSettings::Of(engine()).GetString("udid"));
    EXPECT_EQ(user["ua"], "");
    EXPECT_EQ(user["ip"], GameTools::GetIP(ADDRESSFAM::IPv4).value_or(""));
    // The comparison above would also hold if both addresses were empty; this line rules that out.
    EXPECT_NE(user["ip"], "") << "loopback at least";
    EXPECT_EQ(user["device"], "ANDROID|desk|model-9");
}

TEST_F(MyGameAnalyticsMgrTest, TwoLeaderboardReadsBeforeTheFirstReplyFeedOnlyTheSecondFunction) {
    // The manager has one slot for the function, so the second call replaces the first function
    // before a reply can use it. Both requests still go out. The first reply to arrive runs the
    // second function and clears the slot, and the other reply finds none.
    Eval(
        "mgr:GetRank(10, function(body) calls[#calls + 1] = 'first ' .. body end) "
        "r = mgr:GetRank(20, function(body) calls[#calls + 1] = 'second ' .. body end)");
    // The call itself returns nothing; the ranking comes through the function.
    EXPECT_TRUE(scripts.GetGlobal("r").IsNil());
    Settle();
    ASSERT_EQ(RequestCount(), 2u);
    const auto calls = scripts.GetGlobal("calls").AsArray();
    ASSERT_EQ(calls.size(), 1u);
    // Either reply may arrive first, so both counts are accepted, but not the first function.
    EXPECT_TRUE(calls[0].AsString() == "second top 10" || calls[0].AsString() == "second top 20")
        << calls[0].AsString();
    EXPECT_FALSE(M::GetInstance().GetRankCallBack);

    // A read with no response at all keeps its function for a later reply.
    M::GetInstance().getRankUrl = test::RefusedUrl("/gr?q=");
    Eval("mgr:GetRank(5, function(body) calls[#calls + 1] = body end)");
    Settle();
    EXPECT_EQ(scripts.GetGlobal("calls").AsArray().size(), 1u);
    EXPECT_TRUE(M::GetInstance().GetRankCallBack);
}

TEST_F(MyGameAnalyticsMgrTest, AScoreSubmissionSaysSuccessOnlyWhenTheServerTookIt) {
    Eval("mgr:SetRank('1200', '15')");
    Settle();
    ASSERT_EQ(RequestCount(), 1u);
    const auto query = Json::parse(M::Decrypt(RequestAt(0).get_param_value("q"), kKey));
    // An exact comparison of the dump fixes the field order too. The score appears twice, as score
    // and as ce, and the values stay strings as the script gave them.
    EXPECT_EQ(query.dump(), R"({"game_id":1003,"uid":")" +
                                zindle::StoredSettings::Of(engine()).GetString("udid") +
                                R"(","score":"1200","ce":"1200","level":"15"})");
    EXPECT_EQ(log.Count("成功"), 1);

    // Here the server does answer, but with a failure status, so the success line must not be
    // logged again.
    scoreStatus = 500;
    Eval("mgr:SetRank('1300', '16')");
    Settle();
    EXPECT_EQ(log.Count("成功"), 1);
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, "status 500"));

    M::GetInstance().setRankUrl = test::RefusedUrl("/ur?q=");
    Eval("mgr:SetRank('1400', '17')");
    Settle();
    EXPECT_EQ(log.Count("成功"), 1);
    // Both kinds of failure count: the 500 reply and the refused connection.
    EXPECT_EQ(log.Count("SetRank: the score was not accepted"), 2);
}

TEST_F(MyGameAnalyticsMgrTest, AParameterNestedPastTheLimitIsRefusedAndOneWithinIsSent) {
    // With its own object, nested(498) is 499 levels deep, and the record around it makes 500;
    // nested(10000) is far past that.
    Eval(R"(local function nested(depth)
                return '{"a":' .. string.rep('[', depth) .. string.rep(']', depth) .. '}'
            end
            mgr:Dot(1, nested(10000)) mgr:Dot(2, nested(498)))");
    Settle();
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Error,
                             "MyGameAnalyticsMgr.Dot: the parameter nests arrays and objects "
                             "deeper than 500 levels"));
    // One request means the refused event sent nothing, and its type shows that it was the second
    // call that got through.
    ASSERT_EQ(RequestCount(), 1u);
    const auto record = Json::parse(M::Decrypt(RequestAt(0).get_param_value("q"), kKey));
    EXPECT_EQ(record["_type"], 2);
}

TEST_F(MyGameAnalyticsMgrTest, AJsonObjectParameterIsSentInItsOrderAndAJsonArrayIsRefused) {
    // Scripts may pass a JsonObject in place of JSON text. Its members must arrive in the order
    // they were set, and the array handed to the first Dot is refused because a parameter has to
    // be an object.
    Eval(R"(local param = JsonObject()
            param:Set('stage', 3) param:Set('name', 'sea')
            local tags = JsonObject.NewArray() tags:Add('a') tags:Add(2.5)
            param:Set('tags', tags)
            mgr:Dot(4, JsonObject.NewArray()) mgr:Dot(6, param))");
    Settle();
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Error,
                             "MyGameAnalyticsMgr.Dot: the parameter is a JSON array"));
    ASSERT_EQ(RequestCount(), 1u);
    const std::string text = M::Decrypt(RequestAt(0).get_param_value("q"), kKey);
    EXPECT_NE(text.find(R"("_type":6,)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("_param":{"stage":3,"name":"sea","tags":["a",2.5]}})"),
              std::string::npos)
        << text;
}

TEST_F(MyGameAnalyticsMgrTest, AKeyOfTheWrongLengthSendsNothingAndIsNeverLogged) {
    M::AesKey = "short-secret-key";
    // The append makes 17 bytes, which is no AES key length (16, 24 or 32).
    M::AesKey += "!";
    Eval(R"(mgr:Dot(3, '{}') mgr:SetRank('1', '2'))");
    Settle();
    EXPECT_EQ(RequestCount(), 0u);
    // One message for each of the two calls. It gives the length alone, and the next check makes
    // sure the key's text stays out of the log.
    EXPECT_EQ(log.Count("AES key (17 bytes)"), 2);
    EXPECT_FALSE(log.Contains("short-secret-key"));
}

TEST_F(MyGameAnalyticsMgrTest, HostedEventsGoToTheAnalyticsFileOnlyWithParameters) {
    // Parameters are a list of name and value pairs, not a table with named keys, so their order
    // is defined. An empty list and nil both write no line.
    Eval(
        "mgr:HostedDot('empty', {}) mgr:HostedDot('none', nil) "
        "mgr:HostedDot('stage_end', {{'stage', '3'}, {'coins', '120'}})");
    const auto file = zindle::Application::Of(engine()).persistentDataPath() + "/" +
                      zindle::sdk::FileAnalyticsSdk::FileName;
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The file holds one JSON object per line, and the number-like values remain strings. It is
    // read without Settle, so the line has to be written by the time the call returns.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"event":"stage_end","params":{"stage":"3","coins":"120"}})"}));
}

TEST_F(MyGameAnalyticsMgrTest, TheEncodingHelpersGiveTheirKnownAnswers) {
    // Known answer, computed apart from this code.
    const std::string plain = R"({"game_id":1003,"uid":"abc","topn":10})";
    const std::string cipher = "jnTnk4OFN4AYELA5R4ZUdLufQKOuB0pIORvTkn7aXKlYvwYQ6wiVSDKN95sOx5Qy";
    // The fixed iv makes encryption repeatable, so the result can be compared as text. The 38
    // bytes are padded to three blocks of 16, and 48 bytes give 64 Base64 characters.
    EXPECT_EQ(M::Encrypt(plain, kKey), cipher);
    EXPECT_EQ(M::Decrypt(cipher, kKey), plain);
    // The lengths matter: nothing, one byte, exactly one block of 16, and text with multi-byte
    // characters.
    for (const std::string text : {"", "a", "0123456789abcdef", "潜艇 and fish\n"})
        EXPECT_EQ(M::Decrypt(M::Encrypt(text, kKey), kKey), text);
    EXPECT_EQ(ErrorOf("MyGameAnalyticsMgr.Decrypt('not base64!', '" + std::string(kKey) + "')")
                      .find("not Base64") != std::string::npos,
              true);
    // This is well-formed Base64 for a single 16-byte block, so it passes the decoding step and
    // has to fail in the decryption. ErrorOf answers "no error" when a script runs through.
    EXPECT_NE(ErrorOf("MyGameAnalyticsMgr.Decrypt('AAAAAAAAAAAAAAAAAAAAAA==', '" +
                      std::string(kKey) + "')"),
              "no error");

    // Each byte is encoded, letters too, in lowercase hex without a leading zero: 0x0a becomes %a.
    // The zero byte needs the sized constructor, since a literal would end at it, and é shows that
    // bytes are encoded, not characters.
    const std::vector<std::pair<std::string, std::string>> urls = {{"A", "%41"},
                                                                   {"+/=", "%2b%2f%3d"},
                                                                   {"\n", "%a"},
                                                                   {std::string(1, '\0'), "%0"},
                                                                   {"é", "%c3%a9"}};
    for (const auto& [in, out] : urls) EXPECT_EQ(M::UrlEncode(in), out) << out;

    EXPECT_EQ(M::EncodeBase64("utf-8", "hi"), "aGk=");
    // "Unicode" means UTF-16 with the low byte first: 'h' becomes 68 00 and 'i' becomes 69 00.
    EXPECT_EQ(M::EncodeBase64("Unicode", "hi"), "aABpAA==");
    EXPECT_EQ(M::DecodeBase64("UTF-16", "aABpAA=="), "hi");
    EXPECT_EQ(M::DecodeBase64("utf-8", "5r2c"), "潜");
    // Bytes that are no text in the encoding give the input back.
    EXPECT_EQ(M::DecodeBase64("utf-8", "/w=="), "/w==");
    // An unknown encoding name and malformed Base64 raise errors, unlike undecodable bytes, which
    // give the input back.
    EXPECT_NE(ErrorOf("MyGameAnalyticsMgr.EncodeBase64('klingon', 'x')"), "no error");
    EXPECT_NE(ErrorOf("MyGameAnalyticsMgr.DecodeBase64('utf-8', '**')"), "no error");

    for (int i = 0; i < 200; ++i) {
        const auto id = M::GenerateIntID();
        ASSERT_GE(id, std::int64_t{1} << 62);
        // The upper bound is 2^62 + 2^60 - 1, well below 2^63, so an id fits a signed 64-bit
        // number and stays positive.
        ASSERT_LE(id, (std::int64_t{1} << 62) + (std::int64_t{1} << 60) - 1);
    }
}

}  // namespace
}  // namespace tovrin
