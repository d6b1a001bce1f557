/*
 * Stores event records and each player's best score in SQLite and answers the leaderboard queries.
 * Writes go through one connection under writerMutex_, a whole batch per transaction, while each
 * read borrows a connection from the idle pool or opens a new one. A connection caches its
 * prepared statements by the SQL constant that made them, so the same text is not prepared again.
 * Failures reported by SQLite's open, prepare, step and exec calls become StatsStoreError. The
 * constructor's order matters: the file first, then the tables, then the upgrade of an older
 * scores table.
 */
#include "stats/SqliteStatsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "stats/StoreClock.h"

namespace tovrin::stats {

namespace {

// IF NOT EXISTS leaves a table that is already there as it is, so a `seq` column missing from an
// older file has to be added by AddSequenceToOldTable.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS records ("
    " id TEXT NOT NULL, game_id INTEGER, type INTEGER, time INTEGER, version INTEGER,"
    " uid TEXT, ip TEXT, device TEXT, param TEXT, received_at INTEGER);"
    "CREATE TABLE IF NOT EXISTS scores ("
    " uid TEXT PRIMARY KEY, score INTEGER NOT NULL, level TEXT, updated_at INTEGER,"
    " seq INTEGER NOT NULL DEFAULT 0);";

// The parameters are bound by position in Write, so the two must change together. The table has no
// unique key: a record sent twice is stored twice.
constexpr const char* kInsertRecord =
    "INSERT INTO records (id, game_id, type, time, version, uid, ip, device, param, received_at)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// A new best takes the next sequence number, so among equal scores the one reached first
// stays ahead in the leaderboard and in every rank.
constexpr const char* kSubmitScore =
    "INSERT INTO scores (uid, score, level, updated_at, seq)"
    " VALUES (?, ?, ?, ?, (SELECT COALESCE(MAX(seq), 0) + 1 FROM scores))"
    " ON CONFLICT(uid) DO UPDATE SET score = excluded.score, level = excluded.level,"
    " updated_at = excluded.updated_at, seq = excluded.seq WHERE excluded.score > scores.score";
constexpr const char* kTop =
    "SELECT uid, score, level FROM scores ORDER BY score DESC, seq LIMIT ?";
// Counts the players ahead: a higher score, or the same score with a lower seq. With 90 (seq 1),
// 80 (seq 2) and 80 (seq 5), the last has two ahead and so rank 3. This has to agree with the
// ORDER BY of kTop, or a player's own rank would differ from the list.
constexpr const char* kEntry =
    "SELECT p.score, p.level, (SELECT COUNT(*) FROM scores AS o WHERE o.score > p.score"
    " OR (o.score = p.score AND o.seq < p.seq)) FROM scores AS p WHERE p.uid = ?";
// A new row gets a rowid one above the largest in the table, so this is the order of insertion.
constexpr const char* kRecords =
    "SELECT id, game_id, type, time, version, uid, ip, device, param FROM records ORDER BY rowid";

/// Creates the file readable by its owner only before SQLite opens it: the records hold the
/// players' device ids and addresses. SQLite gives its -wal and -shm files the same mode.
void CreatePrivately(const std::string& file) {
    // O_EXCL makes the call fail when the file exists, so the mode is set only on a file created
    // here.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);  // the process's umask may have taken bits off, never added them
        ::close(fd);
        return;
    }
    // An existing database is the normal case on a restart, and its mode is left alone.
    if (errno != EEXIST)
        throw StatsStoreError("cannot create the database " + file + ": " + std::strerror(errno));
}

}  // namespace

/// A statement prepared once and reset after every use.
class SqliteStatement {
  public:
    SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
            SQLITE_OK)
            throw StatsStoreError(std::string("cannot prepare a query: ") + sqlite3_errmsg(db));
    }
    ~SqliteStatement() { sqlite3_finalize(stmt_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    /// Starts a use: clears what the last one left.
    SqliteStatement& Reset() {
        // The returned code only repeats an error of the previous step, which Step has already
        // thrown.
        sqlite3_reset(stmt_);
        // A reset keeps the old bindings; once cleared, a parameter that is not bound again reads
        // as NULL.
        sqlite3_clear_bindings(stmt_);
        return *this;
    }
    SqliteStatement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT has SQLite copy the text, so `text` may be gone before Step runs.
        // Parameters count from 1, while the columns in Text and Int count from 0.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    SqliteStatement& Bind(int index, std::int64_t value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    /// True while a row is available.
    bool Step() {
        const int result = sqlite3_step(stmt_);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        throw StatsStoreError(std::string("a query failed: ") + sqlite3_errmsg(db_));
    }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        // A NULL column comes back as a null pointer and becomes an empty string. The byte count
        // is asked for after the text, so it is the length of that UTF-8 form.
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

  private:
    // Not owned: kept for error messages, and the connection must outlive the statement.
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

/// One connection with its statements, made as they are first used.
class SqliteConnection {
  public:
    explicit SqliteConnection(const std::string& file) {
        // Without SQLITE_OPEN_CREATE the file must already exist, which CreatePrivately sees to.
        // NOMUTEX drops SQLite's own locking of the connection, so only one thread at a time may
        // use it: writerMutex_ and the borrowing keep to that.
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            // A failed open can still leave a handle that has to be closed, after its message has
            // been copied.
            sqlite3_close(db_);
            throw StatsStoreError("cannot open the database " + file + ": " + message);
        }
        // A lock held by another connection is waited for up to 5000 ms before the call fails as
        // busy.
        sqlite3_busy_timeout(db_, 5000);
        // WAL: readers never wait for the writer. NORMAL syncs at checkpoints only: a commit
        // survives the process being killed, though not the machine losing power.
        Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    }
    ~SqliteConnection() {
        // The statements must be finalized first, since sqlite3_close refuses a connection that
        // still has some; members would be destroyed only after this body.
        statements_.clear();
        sqlite3_close(db_);
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void Exec(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : sqlite3_errmsg(db_);
            // The message belongs to SQLite's allocator, so it is copied above and freed before
            // the throw.
            sqlite3_free(error);
            throw StatsStoreError("the database refused a statement: " + message);
        }
    }
    SqliteStatement& Statement(const char* sql) {
        // The key is the pointer, not the text, so `sql` must be a constant that lives as long as
        // the connection.
        auto& slot = statements_[sql];
        // If preparing throws, the slot stays empty and the next call tries again.
        if (!slot) slot = std::make_unique<SqliteStatement>(db_, sql);
        return slot->Reset();
    }

  private:
    sqlite3* db_ = nullptr;
    std::map<const char*, std::unique_ptr<SqliteStatement>> statements_;
};

class SqliteStatsStore::Borrowed {
  public:
    Borrowed(SqliteStatsStore& store, std::unique_ptr<SqliteConnection> connection)
        : store_(store), connection_(std::move(connection)) {}
    ~Borrowed() {
        // A moved-from Borrowed holds null and returns nothing, so a connection goes back once. It
        // goes back after a failed query too. The store must outlive this object.
        if (connection_) store_.Return(std::move(connection_));
    }
    Borrowed(Borrowed&&) = default;
    SqliteConnection* operator->() { return connection_.get(); }

  private:
    SqliteStatsStore& store_;
    std::unique_ptr<SqliteConnection> connection_;
};

namespace {

/// A file written before scores had their sequence gets one, in the order the rows were made.
void AddSequenceToOldTable(SqliteConnection& connection) {
    try {
        // Preparing the query is the whole test: it fails when the column does not exist, and no
        // row is read.
        connection.Statement("SELECT seq FROM scores LIMIT 0");
    } catch (const StatsStoreError&) {
        connection.Exec(
            "ALTER TABLE scores ADD COLUMN seq INTEGER NOT NULL DEFAULT 0;"
            "UPDATE scores SET seq = rowid;"
            "CREATE INDEX IF NOT EXISTS scores_order ON scores (score DESC, seq);");
    }
}

}  // namespace

SqliteStatsStore::SqliteStatsStore(std::string file) : file_(std::move(file)) {
    CreatePrivately(file_);
    writer_ = std::make_unique<SqliteConnection>(file_);
    writer_->Exec(kSchema);
    AddSequenceToOldTable(*writer_);
}

// Defined here because the header only declares SqliteConnection, and unique_ptr needs the full
// type to delete it.
SqliteStatsStore::~SqliteStatsStore() = default;

SqliteStatsStore::Borrowed SqliteStatsStore::Borrow() {
    {
        std::lock_guard lock(readersMutex_);
        if (!idleReaders_.empty()) {
            auto connection = std::move(idleReaders_.back());
            idleReaders_.pop_back();
            return Borrowed(*this, std::move(connection));
        }
    }
    // Opened outside the lock, so a slow open does not hold up other readers. Nothing limits the
    // pool: it grows to the largest number of reads that ran at once.
    return Borrowed(*this, std::make_unique<SqliteConnection>(file_));
}

void SqliteStatsStore::Return(std::unique_ptr<SqliteConnection> connection) {
    std::lock_guard lock(readersMutex_);
    idleReaders_.push_back(std::move(connection));
}

void SqliteStatsStore::Write(const std::vector<StoreWrite>& writes) {
    std::lock_guard lock(writerMutex_);
    // One time for the batch, so its rows share the same received_at or updated_at.
    const std::int64_t now = StoreClock::NowSeconds();
    // IMMEDIATE takes the write lock now, so any wait for another writer comes before the first
    // insert. A failure here is outside the try, as there is nothing to roll back yet.
    writer_->Exec("BEGIN IMMEDIATE");
    try {
        for (const auto& write : writes) {
            if (const auto* r = std::get_if<EventRecord>(&write)) {
                auto& s = writer_->Statement(kInsertRecord);
                s.Bind(1, r->id).Bind(2, r->gameId).Bind(3, r->type).Bind(4, r->time);
                s.Bind(5, r->version).Bind(6, r->uid).Bind(7, r->ip).Bind(8, r->device);
                s.Bind(9, r->param).Bind(10, now).Step();
            } else {
                const auto& score = std::get<ScoreSubmission>(write);
                auto& s = writer_->Statement(kSubmitScore);
                s.Bind(1, score.uid).Bind(2, score.score).Bind(3, score.level).Bind(4, now).Step();
            }
        }
        // The batch is stored as a whole or not at all: one failing write takes the others back
        // with it.
        writer_->Exec("COMMIT");
    } catch (const StatsStoreError&) {
        try {
            writer_->Exec("ROLLBACK");
        } catch (const StatsStoreError&) {
            // The failed statement may have ended the transaction already.
        }
        // Rethrows the error that stopped the batch, not one from the rollback.
        throw;
    }
}

std::vector<ScoreEntry> SqliteStatsStore::Top(int count) {
    auto connection = Borrow();
    auto& s = connection->Statement(kTop);
    // SQLite reads a negative LIMIT as no limit, so a negative count is turned into 0 and gives an
    // empty list.
    s.Bind(1, static_cast<std::int64_t>(count < 0 ? 0 : count));
    std::vector<ScoreEntry> entries;
    while (s.Step()) {
        // The size before the push, plus one, is the rank: the first row gets 1.
        entries.push_back({static_cast<std::int64_t>(entries.size()) + 1, s.Text(0),
                           std::to_string(s.Int(1)), s.Text(2)});
    }
    return entries;
}

std::optional<ScoreEntry> SqliteStatsStore::Entry(const std::string& uid) {
    auto connection = Borrow();
    auto& s = connection->Statement(kEntry);
    s.Bind(1, uid);
    if (!s.Step()) return std::nullopt;
    // Column 2 is the number of players ahead, so the leader's 0 becomes rank 1.
    return ScoreEntry{s.Int(2) + 1, uid, std::to_string(s.Int(0)), s.Text(1)};
}

std::vector<EventRecord> SqliteStatsStore::Records() {
    auto connection = Borrow();
    auto& s = connection->Statement(kRecords);
    std::vector<EventRecord> records;
    while (s.Step()) {
        // Filled by position: the column order of kRecords must match the field order of
        // EventRecord.
        records.push_back({s.Text(0), s.Int(1), s.Int(2), s.Int(3), s.Int(4), s.Text(5), s.Text(6),
                           s.Text(7), s.Text(8)});
    }
    return records;
}

void SqliteStatsStore::Ping() {
    auto connection = Borrow();
    // Reads no table; a connection that cannot be opened or cannot run the query shows as a
    // StatsStoreError.
    connection->Statement("SELECT 1").Step();
}

}  // namespace tovrin::stats
