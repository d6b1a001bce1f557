/*
 * Answers three HTTP GET paths, each taking an encrypted JSON object in the q parameter. Install
 * wraps each path's own work in a shared handler that decrypts the query, runs the work and sends
 * back its JSON. The helpers throw Refusal from any depth to end a request with a 400 reply. Bind
 * must succeed before Serve, which blocks until Stop, and the database is held by reference, so it
 * has to outlive the server.
 */
#include "stats/StatsServer.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/base/Digest.h"

namespace tovrin::stats {

namespace {

using Json = nlohmann::ordered_json;

/// Why a query was refused; the message goes to the log.
struct Refusal {
    // The client receives this text too, as msg in the reply, so it should hold nothing that must
    // stay on the server.
    std::string reason;
};

/// The query's "q" parameter decrypted and parsed as a JSON object.
Json DecryptQuery(const httplib::Request& req, const std::string& key, const std::string& iv) {
    if (!req.has_param("q")) throw Refusal{"no q parameter"};
    const auto cipher = zindle::Base64Decode(req.get_param_value("q"));
    if (!cipher) throw Refusal{"q is not Base64"};
    // The two ways to fail get different reasons: an exception points to the deployment's key or
    // IV, an empty result to the query.
    std::optional<std::string> plain;
    try {
        plain = zindle::AesCbcDecrypt(*cipher, key, iv);
    } catch (const std::invalid_argument&) {
        throw Refusal{"the deployment's key or IV has a length AES does not take"};
    }
    if (!plain) throw Refusal{"q does not decrypt with the deployment's key"};
    // With exceptions turned off, text that does not parse comes back as a discarded value, which
    // the next line refuses.
    auto message = Json::parse(*plain, nullptr, false);
    if (message.is_discarded() || !message.is_object()) throw Refusal{"q is not a JSON object"};
    return message;
}

std::string Text(const Json& object, const char* field) {
    auto found = object.find(field);
    if (found == object.end() || !found->is_string())
        throw Refusal{std::string("the field ") + field + " is missing or not a string"};
    return found->get<std::string>();
}

// Accepts only JSON integers: 5 passes, while 5.0 and "5" are refused.
std::int64_t Integer(const Json& object, const char* field) {
    auto found = object.find(field);
    if (found == object.end() || !found->is_number_integer())
        throw Refusal{std::string("the field ") + field + " is missing or not an integer"};
    return found->get<std::int64_t>();
}

// stoll stops at the first character it can't use, so "12x" uses 2 of 3 characters and is refused.
// Empty or overflowing text makes it throw, and the empty catch leads to the same refusal.
std::int64_t ScoreOf(const std::string& text) {
    try {
        size_t used = 0;
        const auto score = std::stoll(text, &used);
        if (used == text.size()) return score;
    } catch (const std::exception&) {
    }
    throw Refusal{"the score is not a decimal integer"};
}

Json EntryJson(const ScoreEntry& entry) {
    return Json{
        {"rank", entry.rank}, {"uid", entry.uid}, {"score", entry.score}, {"level", entry.level}};
}

}  // namespace

StatsServer::StatsServer(StatsDatabase& database, std::string key, std::string iv, LogSink log)
    : database_(database),
      key_(std::move(key)),
      iv_(std::move(iv)),
      log_(std::move(log)),
      server_(std::make_unique<httplib::Server>()) {
    // The handlers capture this, which stays valid because the class can't be copied.
    Install();
}

StatsServer::~StatsServer() {
    Stop();
}

int StatsServer::Bind(const std::string& host, int port) {
    // For port 0 the system picks the port and the library returns its number; the other call only
    // tells success, so the requested port is returned.
    if (port == 0) return server_->bind_to_any_port(host);
    return server_->bind_to_port(host, port) ? port : -1;
}

void StatsServer::Serve() {
    server_->listen_after_bind();
}

bool StatsServer::IsRunning() const {
    return server_->is_running();
}

void StatsServer::Stop() {
    server_->stop();
}

void StatsServer::Install() {
    // Every handler refuses a bad query with 400 and one log line, and stores nothing from it.
    auto handle = [this](const char* path, std::function<Json(const Json&)> work) {
        // path is kept as a bare pointer, so callers must pass a string that outlives the server,
        // as the literals below do.
        server_->Get(path, [this, path, work](const httplib::Request& req, httplib::Response& res) {
            try {
                const Json reply = work(DecryptQuery(req, key_, iv_));
                res.set_content(reply.dump(), "application/json");
            } catch (const Refusal& refusal) {
                res.status = 400;
                res.set_content(Json{{"code", "400"}, {"msg", refusal.reason}}.dump(),
                                "application/json");
                log_(std::string("refused ") + path + " from " + req.remote_addr + ": " +
                     refusal.reason);
            } catch (const std::exception& error) {
                // Unlike a refusal, the error text goes only to the log; the client sees just the
                // status.
                res.status = 500;
                log_(std::string("failed ") + path + ": " + error.what());
            }
        });
    };
    handle("/r", [this](const Json& record) {
        const auto user = record.find("_user");
        const auto param = record.find("_param");
        if (user == record.end() || !user->is_object()) throw Refusal{"the record has no _user"};
        if (param == record.end() || !param->is_object())
            throw Refusal{"the record has no _param object"};
        // Every field is read before AddRecord runs, so a missing or mistyped one refuses the
        // record with nothing stored.
        EventRecord stored{
            Text(record, "_id"),      Integer(record, "_game_id"), Integer(record, "_type"),
            Integer(record, "_time"), Integer(record, "_v"),       Text(*user, "uid"),
            Text(*user, "ip"),        Text(*user, "device"),       param->dump()};
        database_.AddRecord(stored);
        return Json{{"code", "200"}, {"msg", "stored"}};
    });
    handle("/gr", [this](const Json& query) {
        const auto topn = Integer(query, "topn");
        const std::string uid = Text(query, "uid");
        Json top = Json::array();
        // The limit is clamped as a 64-bit number before it is narrowed to int, so a huge topn
        // can't wrap around: 5000 gives 1000 and -3 gives 0.
        for (const auto& entry :
             database_.Top(static_cast<int>(std::clamp<std::int64_t>(topn, 0, 1000))))
            top.push_back(EntryJson(entry));
        // "me" stays null for a player with no stored score, so the reply has the same shape
        // either way.
        Json reply = {{"code", "200"}, {"msg", "ok"}, {"data", {{"top", top}, {"me", nullptr}}}};
        if (auto me = database_.Entry(uid)) reply["data"]["me"] = EntryJson(*me);
        return reply;
    });
    handle("/ur", [this](const Json& submission) {
        const std::string uid = Text(submission, "uid");
        // The score travels as text and is turned into an integer here, because the database
        // compares scores as numbers.
        const std::int64_t score = ScoreOf(Text(submission, "score"));
        database_.SubmitScore(uid, score, Text(submission, "level"));
        return Json{{"code", "200"}, {"msg", "stored"}};
    });
}

}  // namespace tovrin::stats
