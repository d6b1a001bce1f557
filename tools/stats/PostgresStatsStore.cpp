/*
 * Keeps a pool of libpq connections, used for reads and writes alike, and lends each to one caller
 * at a time. WithConnection borrows one, reconnects it if it was dropped, runs the caller's work
 * and gives it back, or closes it after a StatsStoreError. Write turns a batch into prepared calls
 * and commits them as one transaction, while the reads each run one prepared statement and copy
 * the rows out. The constructor must create the tables before statements are prepared, because
 * PostgreSQL checks a statement against them.
 */
#include "stats/PostgresStatsStore.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <utility>

#include "stats/StoreClock.h"

namespace tovrin::stats {

namespace {

/// Any number that no other user of the database would take for its own lock.
constexpr const char* kPgSchemaLock = "7310031003";

// PQexec runs the whole string as one transaction, so a failure leaves none of it behind, and IF
// NOT EXISTS lets it run at every start. The id of a record is not a unique key; row_id gives the
// records their order.
constexpr const char* kPgSchema =
    "CREATE TABLE IF NOT EXISTS records ("
    " id TEXT NOT NULL, game_id BIGINT, type BIGINT, time BIGINT, version BIGINT,"
    " uid TEXT, ip TEXT, device TEXT, param TEXT, received_at BIGINT,"
    " row_id BIGSERIAL);"
    "CREATE TABLE IF NOT EXISTS scores ("
    " uid TEXT PRIMARY KEY, score BIGINT NOT NULL, level TEXT, updated_at BIGINT,"
    " seq BIGINT NOT NULL DEFAULT 0);"
    "CREATE SEQUENCE IF NOT EXISTS scores_seq;"
    "CREATE INDEX IF NOT EXISTS scores_order ON scores (score DESC, seq);";

// `name` identifies the statement within a session, so it must be unique in kPgStatements;
// `parameters` must match the number of $n in `sql`.
struct Prepared {
    const char* name;
    const char* sql;
    int parameters;
};

constexpr Prepared kPgInsertRecord = {
    "insert_record",
    "INSERT INTO records (id, game_id, type, time, version, uid, ip, device, param, received_at)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
    10};
// Two servers raising one player's score at once: the upsert takes the row's lock, and its
// condition is checked against the other's committed score.
constexpr Prepared kPgSubmitScore = {
    "submit_score",
    "INSERT INTO scores AS s (uid, score, level, updated_at, seq)"
    " VALUES ($1, $2, $3, $4, nextval('scores_seq'))"
    " ON CONFLICT (uid) DO UPDATE SET score = excluded.score, level = excluded.level,"
    " updated_at = excluded.updated_at, seq = excluded.seq WHERE excluded.score > s.score",
    4};
// Equal scores are ordered by seq, which is drawn anew when a score is raised, so the player who
// got there first stays ahead. Gaps in the sequence do no harm, as only the order matters.
constexpr Prepared kPgTop = {
    "top", "SELECT uid, score, level FROM scores ORDER BY score DESC, seq LIMIT $1", 1};
// Counts the players ahead by the same order as kPgTop, and the two must change together or ranks
// will disagree. With scores 50 (seq 1), 40 (seq 2) and 40 (seq 3), the last player has two ahead
// and gets rank 3.
constexpr Prepared kPgEntry = {
    "entry",
    "SELECT p.score, p.level, (SELECT COUNT(*) FROM scores AS o WHERE o.score > p.score"
    " OR (o.score = p.score AND o.seq < p.seq)) FROM scores AS p WHERE p.uid = $1",
    1};
constexpr Prepared kPgRecords = {
    "records",
    "SELECT id, game_id, type, time, version, uid, ip, device, param FROM records"
    " ORDER BY row_id",
    0};
// Prepare goes through this list, so a statement left out of it would fail when it is first run by
// name.
constexpr std::array<Prepared, 5> kPgStatements = {kPgInsertRecord, kPgSubmitScore, kPgTop,
                                                   kPgEntry, kPgRecords};

/// A result that clears itself.
class Result {
  public:
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    // Leaves the source null, which PQclear accepts, so the result is freed once when Exec or Run
    // returns it.
    Result(Result&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}

    PGresult* Get() const { return result_; }
    int Rows() const { return PQntuples(result_); }
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(result_, row, column),
                           static_cast<size_t>(PQgetlength(result_, row, column)));
    }
    // std::stoll throws on the empty text libpq gives for a NULL; Write fills every integer column
    // that Records reads.
    std::int64_t Int(int row, int column) const {
        return std::stoll(PQgetvalue(result_, row, column));
    }

  private:
    PGresult* result_;
};

/// The writes with the score submissions sorted by player (stably, so one player's keep their
/// order): two servers' batches then take the rows' locks in the same order and never deadlock.
std::vector<const StoreWrite*> InLockOrder(const std::vector<StoreWrite>& writes) {
    std::vector<const StoreWrite*> ordered;
    for (const auto& write : writes) ordered.push_back(&write);
    // A batch of score b, record 1, score a, score b comes out as record 1, a, b, b. Two records
    // compare as equal, so the stable sort leaves them as they came.
    std::stable_sort(ordered.begin(), ordered.end(), [](const StoreWrite* a, const StoreWrite* b) {
        const auto* x = std::get_if<ScoreSubmission>(a);
        const auto* y = std::get_if<ScoreSubmission>(b);
        if (!x || !y) return x == nullptr && y != nullptr;  // records first, as they came
        return x->uid < y->uid;
    });
    return ordered;
}

}  // namespace

/// One libpq connection with the statements prepared; made again once after it breaks.
class PostgresConnection {
  public:
    explicit PostgresConnection(const std::string& uri) : conn_(PQconnectdb(uri.c_str())) {
        if (PQstatus(conn_) != CONNECTION_OK) {
            // The message is copied before PQfinish frees it. The destructor does not run when a
            // constructor throws, so the connection has to be finished here.
            const std::string message = Error();
            PQfinish(conn_);
            throw StatsStoreError("cannot connect to the PostgreSQL database: " + message);
        }
        PQsetClientEncoding(conn_, "UTF8");
        // "already exists, skipping" and the like are the server's business, not the log's.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
    }
    ~PostgresConnection() { PQfinish(conn_); }
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // Prepared statements belong to one database session, so this must run on every new connection
    // and again after a reconnection.
    void Prepare() {
        for (const auto& statement : kPgStatements) {
            Result result(
                PQprepare(conn_, statement.name, statement.sql, statement.parameters, nullptr));
            Check(result, "prepare a query");
        }
    }
    /// Reconnects when the database has dropped the connection (a restart, an idle time-out),
    /// preparing the statements again. The drop is read before anything is sent, so no write
    /// is ever in doubt because of it.
    void Heal() {
        if (!Dropped()) return;
        PQreset(conn_);
        if (PQstatus(conn_) != CONNECTION_OK)
            throw StatsStoreError("the PostgreSQL database does not answer: " + Error());
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        Prepare();
    }
    /// Runs the statements in one transaction with one round trip (libpq's pipeline mode):
    /// BEGIN, each statement, COMMIT. Throws with the first error; nothing is committed then.
    void Transaction(
        const std::vector<std::pair<const Prepared*, std::vector<std::string>>>& calls) {
        if (PQenterPipelineMode(conn_) != 1)
            throw StatsStoreError("PostgreSQL: cannot start a pipeline: " + Error());
        bool sent =
            PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        for (const auto& [statement, values] : calls) {
            // These arrays need to last only for the send call, which copies the values into
            // libpq's own buffer. The null formats passed below mean that all values go as text.
            std::vector<const char*> pointers;
            std::vector<int> lengths;
            for (const auto& value : values) {
                pointers.push_back(value.c_str());
                lengths.push_back(static_cast<int>(value.size()));
            }
            sent =
                sent && PQsendQueryPrepared(conn_, statement->name, static_cast<int>(values.size()),
                                            pointers.data(), lengths.data(), nullptr, 0) == 1;
        }
        sent = sent &&
               PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        // Marks the end of the batch: after an error the server skips everything up to this point,
        // COMMIT included.
        sent = sent && PQpipelineSync(conn_) == 1;
        std::string error = sent ? "" : Error();
        // One result and a null for each statement, then the sync's result.
        for (size_t i = 0; sent && i < calls.size() + 2; ++i) {
            // BEGIN and COMMIT add two results to those of the calls, so three writes give five.
            // All are read even after an error, because the connection cannot leave pipeline mode
            // with results pending.
            Result result(PQgetResult(conn_));
            if (!result.Get()) {
                error = Error();
                break;
            }
            // Only the first error is kept; the statements after it merely report that the
            // pipeline was aborted, which says nothing of the cause.
            const auto status = PQresultStatus(result.Get());
            if (error.empty() && status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
                error = status == PGRES_PIPELINE_ABORTED ? "aborted"
                                                         : PQresultErrorMessage(result.Get());
            while (PGresult* more = PQgetResult(conn_)) PQclear(more);
        }
        // The sync has a result of its own, which must be read before pipeline mode can end.
        if (sent) Result sync(PQgetResult(conn_));
        PQexitPipelineMode(conn_);
        if (error.empty()) return;
        // A failed statement leaves the transaction aborted until it is ended.
        if (PQtransactionStatus(conn_) == PQTRANS_INERROR) Result(PQexec(conn_, "ROLLBACK"));
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        throw StatsStoreError("PostgreSQL: a batch failed: " + error);
    }
    Result Exec(const char* sql) {
        Result result(PQexec(conn_, sql));
        Check(result, sql);
        return result;
    }
    Result Run(const Prepared& statement, const std::vector<std::string>& values) {
        std::vector<const char*> pointers;
        std::vector<int> lengths;
        for (const auto& value : values) {
            pointers.push_back(value.c_str());
            lengths.push_back(static_cast<int>(value.size()));
        }
        Result result(PQexecPrepared(conn_, statement.name, static_cast<int>(values.size()),
                                     pointers.data(), lengths.data(), nullptr, 0));
        Check(result, statement.name);
        return result;
    }

  private:
    /// An idle connection has nothing to read: input there is the end of the connection or the
    /// server's last word before it (a reconnection it did not need costs only time).
    bool Dropped() const {
        // Catches a connection already known to be broken; the poll below, with a zero time-out,
        // finds a closure libpq has not yet noticed. A failing poll also counts as dropped.
        if (PQstatus(conn_) != CONNECTION_OK) return true;
        pollfd pending{PQsocket(conn_), POLLIN, 0};
        return ::poll(&pending, 1, 0) != 0;
    }
    std::string Error() const {
        std::string message = PQerrorMessage(conn_);
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        return message;
    }
    // Accepts both a command without rows and a query with them. A null result, which libpq gives
    // when it could not send or ran out of memory, reads as a fatal error, and the message then
    // comes from the connection.
    void Check(const Result& result, const std::string& what) {
        const auto status = PQresultStatus(result.Get());
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        std::string message = result.Get() ? PQresultErrorMessage(result.Get()) : Error();
        while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
            message.pop_back();
        throw StatsStoreError("PostgreSQL: " + what + " failed: " + message);
    }

    PGconn* conn_;
};

// Holds a connection for one caller and returns it to the pool when destroyed. The store must
// outlive it.
class PostgresStatsStore::Borrowed {
  public:
    Borrowed(PostgresStatsStore& store, std::unique_ptr<PostgresConnection> connection)
        : store_(store), connection_(std::move(connection)) {}
    ~Borrowed() {
        // A moved-from object has a null connection, so only the last holder returns it.
        if (connection_ && healthy_) store_.Return(std::move(connection_));
    }
    Borrowed(Borrowed&&) = default;
    PostgresConnection* operator->() { return connection_.get(); }
    /// A connection that failed is closed instead of going back to the pool.
    void Failed() { healthy_ = false; }

  private:
    PostgresStatsStore& store_;
    std::unique_ptr<PostgresConnection> connection_;
    bool healthy_ = true;
};

// `read` must return values that do not point into a Result or the connection, as both are gone or
// back in the pool once this returns.
template <typename Read>
auto PostgresStatsStore::WithConnection(Read read) {
    auto connection = Borrow();
    try {
        connection->Heal();
        return read(connection);
    } catch (const StatsStoreError&) {
        // Any StatsStoreError closes the connection, even when only the statement was at fault, so
        // no half-finished state reaches the next borrower.
        connection.Failed();
        throw;
    }
}

// The advisory lock belongs to the session, so the lock, the schema and the unlock must all use
// this one connection. A second server waits at the lock and then finds the tables made.
PostgresStatsStore::PostgresStatsStore(std::string uri) : uri_(std::move(uri)) {
    auto first = std::make_unique<PostgresConnection>(uri_);
    // Several servers may start at once on a new database: one of them makes the tables.
    first->Exec((std::string("SELECT pg_advisory_lock(") + kPgSchemaLock + ")").c_str());
    try {
        first->Exec(kPgSchema);
    } catch (const StatsStoreError&) {
        first->Exec((std::string("SELECT pg_advisory_unlock(") + kPgSchemaLock + ")").c_str());
        throw;
    }
    first->Exec((std::string("SELECT pg_advisory_unlock(") + kPgSchemaLock + ")").c_str());
    first->Prepare();
    Return(std::move(first));
}

// Defined here, where PostgresConnection is complete, so that the pool's unique_ptrs can delete
// their connections.
PostgresStatsStore::~PostgresStatsStore() = default;

// Opens a new connection when none is idle instead of waiting, so the pool grows with the number
// of simultaneous callers.
PostgresStatsStore::Borrowed PostgresStatsStore::Borrow() {
    {
        // The lock covers only the pool; connecting happens after it is released, so a slow
        // database does not hold up callers returning connections.
        std::lock_guard lock(readersMutex_);
        if (!idleReaders_.empty()) {
            auto connection = std::move(idleReaders_.back());
            idleReaders_.pop_back();
            return Borrowed(*this, std::move(connection));
        }
    }
    auto connection = std::make_unique<PostgresConnection>(uri_);
    connection->Prepare();
    return Borrowed(*this, std::move(connection));
}

void PostgresStatsStore::Return(std::unique_ptr<PostgresConnection> connection) {
    std::lock_guard lock(readersMutex_);
    idleReaders_.push_back(std::move(connection));
}

// The batch stands or falls as a whole: one refused write throws and leaves none of the others
// stored. All rows share one receive time.
void PostgresStatsStore::Write(const std::vector<StoreWrite>& writes) {
    const std::string now = std::to_string(StoreClock::NowSeconds());
    // Owns the text of every parameter, since Transaction takes pointers into these strings.
    std::vector<std::pair<const Prepared*, std::vector<std::string>>> calls;
    calls.reserve(writes.size());
    for (const auto* write : InLockOrder(writes)) {
        if (const auto* r = std::get_if<EventRecord>(write)) {
            calls.push_back({&kPgInsertRecord,
                             {r->id, std::to_string(r->gameId), std::to_string(r->type),
                              std::to_string(r->time), std::to_string(r->version), r->uid, r->ip,
                              r->device, r->param, now}});
        } else {
            const auto& score = std::get<ScoreSubmission>(*write);
            calls.push_back(
                {&kPgSubmitScore, {score.uid, std::to_string(score.score), score.level, now}});
        }
    }
    WithConnection([&](Borrowed& c) {
        c->Transaction(calls);
        return 0;
    });
}

std::vector<ScoreEntry> PostgresStatsStore::Top(int count) {
    return WithConnection([&](Borrowed& c) {
        // A negative count becomes 0, because PostgreSQL rejects a negative LIMIT.
        const auto rows = c->Run(kPgTop, {std::to_string(count < 0 ? 0 : count)});
        std::vector<ScoreEntry> entries;
        for (int i = 0; i < rows.Rows(); ++i)
            entries.push_back({i + 1, rows.Text(i, 0), rows.Text(i, 1), rows.Text(i, 2)});
        return entries;
    });
}

std::optional<ScoreEntry> PostgresStatsStore::Entry(const std::string& uid) {
    return WithConnection([&](Borrowed& c) -> std::optional<ScoreEntry> {
        const auto rows = c->Run(kPgEntry, {uid});
        if (rows.Rows() == 0) return std::nullopt;
        // The third column is the number of players ahead, so the leader's 0 becomes rank 1,
        // matching the i + 1 in Top.
        return ScoreEntry{rows.Int(0, 2) + 1, uid, rows.Text(0, 0), rows.Text(0, 1)};
    });
}

std::vector<EventRecord> PostgresStatsStore::Records() {
    return WithConnection([&](Borrowed& c) {
        const auto rows = c->Run(kPgRecords, {});
        std::vector<EventRecord> records;
        for (int i = 0; i < rows.Rows(); ++i) {
            // The columns are read by position, so this list must follow the order of the SELECT
            // in kPgRecords.
            records.push_back({rows.Text(i, 0), rows.Int(i, 1), rows.Int(i, 2), rows.Int(i, 3),
                               rows.Int(i, 4), rows.Text(i, 5), rows.Text(i, 6), rows.Text(i, 7),
                               rows.Text(i, 8)});
        }
        return records;
    });
}

// Heals the connection first like any other call, so it throws only when the database cannot be
// reached again or the query fails.
void PostgresStatsStore::Ping() {
    WithConnection([](Borrowed& c) { return c->Exec("SELECT 1").Rows(); });
}

}  // namespace tovrin::stats
