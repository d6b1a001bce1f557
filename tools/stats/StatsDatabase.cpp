/*
 * Keeps event records and one best score per player in SQLite, and reads them back as lists or as
 * a ranked leaderboard. Each public operation locks mutex_, prepares a Statement on the shared
 * connection, binds its values and steps it. The Statement is declared after the lock, so it is
 * finalised before the next thread gets the connection. Failures to open, set up, prepare or step
 * are thrown as StatsDatabaseError.
 */
#include "stats/StatsDatabase.h"

#include <sqlite3.h>

#include <chrono>

namespace tovrin::stats {

namespace {

/// A prepared statement that finalises itself.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // The destructor does not run when a constructor throws, but SQLite leaves the statement
        // null on a failed prepare, so nothing is left to finalise.
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            throw StatsDatabaseError(std::string("cannot prepare a query: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string
    // need not outlive the call.
    Statement& Bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt_, index, text.c_str(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    /// True while a row is available.
    bool Step() {
        const int result = sqlite3_step(stmt_);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        throw StatsDatabaseError(std::string("a query failed: ") + sqlite3_errmsg(db_));
    }
    // Columns count from 0, unlike Bind's parameters. SQL NULL reads as an empty string, and the
    // text is copied because SQLite's pointer lasts only until the next step.
    std::string Text(int column) const {
        const auto* text = sqlite3_column_text(stmt_, column);
        return text ? reinterpret_cast<const char*>(text) : "";
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

StatsDatabase::StatsDatabase(const std::string& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed.
        // The message is copied before the close; a null handle means SQLite could not allocate
        // one.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StatsDatabaseError("cannot open the database " + file + ": " + message);
    }
    // Waits up to two seconds for another connection's lock instead of failing at once. It is set
    // before Exec so that creating the tables waits too.
    sqlite3_busy_timeout(db_, 2000);
    Exec(
        "CREATE TABLE IF NOT EXISTS records ("
        " id TEXT NOT NULL, game_id INTEGER, type INTEGER, time INTEGER, version INTEGER,"
        " uid TEXT, ip TEXT, device TEXT, param TEXT, received_at INTEGER);"
        "CREATE TABLE IF NOT EXISTS scores ("
        " uid TEXT PRIMARY KEY, score INTEGER NOT NULL, level TEXT, updated_at INTEGER);");
}

StatsDatabase::~StatsDatabase() {
    sqlite3_close(db_);
}

void StatsDatabase::Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StatsDatabaseError("cannot set up the database: " + message);
    }
}

void StatsDatabase::AddRecord(const EventRecord& r) {
    std::lock_guard lock(mutex_);
    // The time column comes from the record itself, whereas received_at is this machine's clock.
    Statement s(db_,
                "INSERT INTO records (id, game_id, type, time, version, uid, ip, device, param,"
                " received_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    s.Bind(1, r.id).Bind(2, r.gameId).Bind(3, r.type).Bind(4, r.time).Bind(5, r.version);
    s.Bind(6, r.uid).Bind(7, r.ip).Bind(8, r.device).Bind(9, r.param).Bind(10, NowSeconds());
    // An insert yields no row, so a single step runs it to the end and the result carries no news.
    s.Step();
}

void StatsDatabase::SubmitScore(const std::string& uid, std::int64_t score,
                                const std::string& level) {
    std::lock_guard lock(mutex_);
    // With 100 stored, submitting 120 replaces score, level and time, while 80 changes nothing. An
    // equal score changes nothing either, so the player keeps the earlier time that decides ties
    // in Top.
    Statement s(db_,
                "INSERT INTO scores (uid, score, level, updated_at) VALUES (?, ?, ?, ?)"
                " ON CONFLICT(uid) DO UPDATE SET score = excluded.score, level = excluded.level,"
                " updated_at = excluded.updated_at WHERE excluded.score > scores.score");
    s.Bind(1, uid).Bind(2, score).Bind(3, level).Bind(4, NowSeconds());
    s.Step();
}

std::vector<ScoreEntry> StatsDatabase::Top(int count) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "SELECT uid, score, level FROM scores ORDER BY score DESC, updated_at, rowid"
                " LIMIT ?");
    // SQLite takes a negative LIMIT as no limit, so a negative count is turned into 0 and gives an
    // empty list.
    s.Bind(1, static_cast<std::int64_t>(count < 0 ? 0 : count));
    std::vector<ScoreEntry> entries;
    while (s.Step()) {
        // The rank is the row's position: the list is still empty at the first row, giving 1.
        entries.push_back(
            {static_cast<int>(entries.size()) + 1, s.Text(0), std::to_string(s.Int(1)), s.Text(2)});
    }
    return entries;
}

std::optional<ScoreEntry> StatsDatabase::Entry(const std::string& uid) {
    std::lock_guard lock(mutex_);
    // The rank is one more than the number of strictly higher scores. With 90, 80 and 80, both
    // players at 80 get rank 2 here, while Top numbers them 2 and 3.
    Statement s(db_,
                "SELECT score, level, (SELECT COUNT(*) FROM scores AS o WHERE o.score > p.score)"
                " FROM scores AS p WHERE uid = ?");
    s.Bind(1, uid);
    if (!s.Step()) return std::nullopt;
    return ScoreEntry{static_cast<int>(s.Int(2)) + 1, uid, std::to_string(s.Int(0)), s.Text(1)};
}

std::vector<EventRecord> StatsDatabase::Records() {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "SELECT id, game_id, type, time, version, uid, ip, device, param FROM records"
                " ORDER BY rowid");
    std::vector<EventRecord> records;
    while (s.Step()) {
        records.push_back({s.Text(0), s.Int(1), s.Int(2), s.Int(3), s.Int(4), s.Text(5), s.Text(6),
                           s.Text(7), s.Text(8)});
    }
    return records;
}

}  // namespace tovrin::stats
