/*
 * Answers the statistics requests over HTTP: it decrypts and checks the message in the query, then
 * reads from the store or hands a write to writer_. Handle routes each request and sends its
 * answers through one `reply` function, which also counts them. Reads are answered at once, while
 * a write is answered later from a callback, when its batch has been committed or has failed. Bad
 * messages travel as a thrown Refusal and store failures as StatsStoreError, and Handle turns both
 * into replies. Requests the HTTP layer refuses itself come in through OnProtocolRefusal.
 */
#include "stats/StatsServer.h"

#include <algorithm>
#include <optional>

#include "platform/base/BoundedJson.h"
#include "platform/base/Digest.h"
#include "stats/MessageFields.h"

namespace tovrin::stats {

namespace {

/// The query's "q" parameter decrypted and parsed as a JSON object.
Json DecryptQuery(const HttpRequest& request, const std::string& key, const std::string& iv) {
    // Each step that can fail throws a Refusal with its own reason, which Handle answers with
    // status 400 and counts under its code.
    auto q = request.query.find("q");
    if (q == request.query.end()) throw Refusal{"no_q", "no q parameter"};
    const auto cipher = zindle::Base64Decode(q->second);
    if (!cipher) throw Refusal{"not_base64", "q is not Base64"};
    std::optional<std::string> plain;
    try {
        plain = zindle::AesCbcDecrypt(*cipher, key, iv);
    } catch (const std::invalid_argument&) {
        // A wrong key or IV length is a mistake in the server's setup, so it gets a code apart
        // from a query that does not decrypt.
        throw Refusal{"bad_key", "the deployment's key or IV has a length AES does not take"};
    }
    if (!plain) throw Refusal{"not_decrypting", "q does not decrypt with the deployment's key"};
    // Tested before the general check, so that too much nesting is told apart in the reason; the
    // code is the same for both.
    bool tooDeep = false;
    auto message = zindle::ParseBoundedJson<Json>(*plain, &tooDeep);
    if (tooDeep)
        throw Refusal{"not_json_object", "q nests arrays and objects deeper than " +
                                             std::to_string(zindle::kMaxJsonNesting) + " levels"};
    if (message.is_discarded() || !message.is_object())
        throw Refusal{"not_json_object", "q is not a JSON object"};
    return message;
}

Json EntryJson(const ScoreEntry& entry) {
    return Json{
        {"rank", entry.rank}, {"uid", entry.uid}, {"score", entry.score}, {"level", entry.level}};
}

EventRecord RecordOf(const Json& record) {
    const auto& user = ObjectField(record, "_user");
    const auto& param = ObjectField(record, "_param");
    EventRecord stored{TextField(record, "_id"),
                       IntegerField(record, "_game_id"),
                       IntegerField(record, "_type"),
                       IntegerField(record, "_time"),
                       IntegerField(record, "_v"),
                       TextField(user, "uid"),
                       TextField(user, "ip"),
                       TextField(user, "device"),
                       param.dump()};
    // The result is dropped: the id is stored as text, and the call is there only to check it.
    DecimalText(stored.id, "the field _id");
    return stored;
}

HttpResponse JsonReply(int status, const Json& body) {
    return {status, "application/json", body.dump()};
}

// The paths that carry an encrypted message: /r stores a record, /gr reads the leaderboard and /ur
// submits a score.
const char* const kMessagePaths[] = {"/r", "/gr", "/ur"};

}  // namespace

// The callbacks hold `this`, so the server must stay at one address, and alive, while writer_ or
// http_ can still call them.
StatsServer::StatsServer(StatsStore& store, std::string key, std::string iv, LogSink log,
                         HttpServerOptions options)
    : store_(store),
      key_(std::move(key)),
      iv_(std::move(iv)),
      log_(std::move(log)),
      writer_(store, {[this](size_t writes, std::chrono::duration<double> took) {
                          metrics_.ObserveCommit(writes, took);
                      },
                      [this](const std::string& error) {
                          // Runs once for a failed batch; each request in it still gets its own
                          // 500 through the callback given to Submit.
                          metrics_.CountStoreError();
                          log_("a batch was not stored: " + error);
                      }}),
      http_([this](const HttpRequest& request,
                   HttpServer::Respond respond) { Handle(request, std::move(respond)); },
            [this](const ProtocolRefusal& refusal) { return OnProtocolRefusal(refusal); },
            options) {}

StatsServer::~StatsServer() {
    Stop();
}

int StatsServer::Bind(const std::string& host, int port) {
    return http_.Bind(host, port);
}

void StatsServer::Serve() {
    http_.Serve();
    // Drained only after http_ has finished serving, since requests handled until then may still
    // submit writes.
    writer_.Drain();
}

void StatsServer::Stop() {
    // Ends the HTTP side only; the writes still queued are drained by Serve.
    http_.Stop();
}

bool StatsServer::IsRunning() const {
    return http_.IsRunning();
}

size_t StatsServer::Threads() const {
    return http_.Threads();
}

HttpResponse StatsServer::Refused(const std::string& path, const std::string& remote, int status,
                                  const std::string& code, const std::string& reason) {
    // Counts the refusal by its code. The count by path and status is made in Handle's `reply`, so
    // a protocol refusal, which does not pass there, adds nothing to it.
    metrics_.CountRefusal(code);
    log_("refused " + path + " from " + remote + ": " + reason);
    return JsonReply(status, Json{{"code", std::to_string(status)}, {"msg", reason}});
}

HttpResponse StatsServer::OnProtocolRefusal(const ProtocolRefusal& refusal) {
    const auto body = Json{{"code", std::to_string(refusal.status)}, {"msg", refusal.reason}};
    if (refusal.code != "too_many_connections") {
        return Refused("a request", refusal.remoteAddress, refusal.status, refusal.code,
                       refusal.reason);
    }
    // A flood at the cap would flood the log too: it is counted each time, told once a second.
    metrics_.CountRefusal(refusal.code);
    const auto now = std::chrono::steady_clock::now();
    // With 500 connections refused within one second the counter rises by 500 and the log gets one
    // line. The steady clock keeps this spacing right when the system time is changed.
    if (now - lastCapLine_ >= std::chrono::seconds(1)) {
        lastCapLine_ = now;
        log_("refusing connections: " + refusal.reason);
    }
    return JsonReply(refusal.status, body);
}

void StatsServer::Handle(const HttpRequest& request, HttpServer::Respond respond) {
    const std::string& path = request.path;
    const bool message = std::find(std::begin(kMessagePaths), std::end(kMessagePaths), path) !=
                         std::end(kMessagePaths);
    const bool known = message || path == "/healthz" || path == "/metrics";
    // Unknown paths share the label "other"; otherwise each made-up path would add a series to the
    // metrics for good. `respond` is moved in here, so the code below must answer through `reply`.
    auto reply = [this, label = known ? path : std::string("other"),
                  respond = std::move(respond)](HttpResponse response) {
        metrics_.CountRequest(label, response.status);
        respond(std::move(response));
    };
    // The path is checked before the method, so an unknown path gets 404 whatever the method.
    if (!known) return reply(JsonReply(404, Json{{"code", "404"}, {"msg", "no such path"}}));
    if (request.method != "GET")
        return reply(Refused(path, request.remoteAddress, 405, "method", "only GET is served"));
    // Needs no store, so the metrics can still be read while the database is failing.
    if (path == "/metrics") return reply({200, "text/plain; version=0.0.4", metrics_.Text()});
    try {
        if (path == "/healthz") {
            // A failing store throws here, and the handler below answers 503.
            store_.Ping();
            return reply(JsonReply(200, Json{{"code", "200"}, {"msg", "ok"}}));
        }
        const Json query = DecryptQuery(request, key_, iv_);
        if (path == "/gr") {
            const auto topn = IntegerField(query, "topn");
            const std::string uid = TextField(query, "uid");
            // topn is clamped as a 64-bit number before the cast to int: -5 becomes 0 and 5000
            // becomes 1000, and a huge value cannot wrap.
            Json top = Json::array();
            for (const auto& entry :
                 store_.Top(static_cast<int>(std::clamp<std::int64_t>(topn, 0, 1000))))
                top.push_back(EntryJson(entry));
            // "me" stays null for a player who has no score yet.
            Json body = {{"code", "200"}, {"msg", "ok"}, {"data", {{"top", top}, {"me", nullptr}}}};
            if (auto me = store_.Entry(uid)) body["data"]["me"] = EntryJson(*me);
            return reply(JsonReply(200, body));
        }
        StoreWrite write;
        if (path == "/r") {
            write = RecordOf(query);
        } else {
            ScoreSubmission score{TextField(query, "uid"), 0, TextField(query, "level")};
            // The score arrives as text; one that is refused here never reaches the writer.
            score.score = DecimalText(TextField(query, "score"), "the score");
            write = std::move(score);
        }
        // Answered once the write's transaction has committed, from the writer's thread.
        writer_.Submit(std::move(write), [reply](bool stored) {
            reply(stored ? JsonReply(200, Json{{"code", "200"}, {"msg", "stored"}})
                         : JsonReply(500, Json{{"code", "500"}, {"msg", "not stored"}}));
        });
    } catch (const Refusal& refusal) {
        // A refused message is answered at once, before anything was submitted.
        reply(Refused(path, request.remoteAddress, 400, refusal.code, refusal.reason));
    } catch (const StatsStoreError& error) {
        // Covers failed pings and leaderboard reads; failed batches are counted by the writer's
        // error callback.
        metrics_.CountStoreError();
        log_("failed " + path + ": " + error.what());
        reply(
            JsonReply(path == "/healthz" ? 503 : 500,
                      Json{{"code", path == "/healthz" ? "503" : "500"}, {"msg", "store error"}}));
    }
}

}  // namespace tovrin::stats
