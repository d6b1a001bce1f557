#pragma once
// Where the statistics server keeps event records and the players' best scores. Two stores
// share the tables and the answers: SQLite (one file, the default) and PostgreSQL (one
// database that many server processes may share).

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace tovrin::stats {

class StatsStoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct EventRecord {
    std::string id;
    std::int64_t gameId = 0;
    std::int64_t type = 0;
    std::int64_t time = 0;
    std::int64_t version = 0;
    std::string uid;
    std::string ip;
    std::string device;
    /// The record's "_param" object as compact JSON text.
    std::string param;
};

struct ScoreSubmission {
    std::string uid;
    std::int64_t score = 0;
    std::string level;
};

/// One write of a batch, applied in the order given.
using StoreWrite = std::variant<EventRecord, ScoreSubmission>;

struct ScoreEntry {
    std::int64_t rank = 0;
    std::string uid;
    std::string score;
    std::string level;
};

/// Reads may come from any thread at once, and so may up to Writers() calls of Write.
class StatsStore {
  public:
    virtual ~StatsStore() = default;

    /// Applies the writes in one transaction: all of them are durable when it returns, none of
    /// them when it throws StatsStoreError. A score submission keeps the higher of the stored
    /// and the submitted score with its level; a new best takes the next place among equal
    /// scores.
    virtual void Write(const std::vector<StoreWrite>& writes) = 0;
    /// The best `count` players, highest score first, equal scores in the order they were
    /// reached; ranks count from 1.
    virtual std::vector<ScoreEntry> Top(int count) = 0;
    /// The player's entry with the rank Top gives it, when there is one.
    virtual std::optional<ScoreEntry> Entry(const std::string& uid) = 0;
    /// Every record, in the order stored (for tests and checks; not served).
    virtual std::vector<EventRecord> Records() = 0;
    /// Throws StatsStoreError when the store does not answer.
    virtual void Ping() = 0;
    /// How many transactions may commit at once: SQLite has one writer; a server database takes
    /// the next batch while the last one waits for its disk.
    virtual unsigned Writers() const { return 1; }
    /// "sqlite" or "postgresql", for the logs.
    virtual std::string Kind() const = 0;
};

/// Whether `database` names a PostgreSQL database (postgresql:// or postgres://).
bool IsPostgresUri(const std::string& database);

/// `database` as the log may show it: a PostgreSQL URI's password (in its user part or as a
/// password= parameter) becomes "…".
std::string PrintableDatabase(const std::string& database);

/// Opens the store `database` names: a postgresql:// or postgres:// URI, else a SQLite file
/// (created 0600 when missing). Creates missing tables. Throws StatsStoreError.
std::unique_ptr<StatsStore> OpenStatsStore(const std::string& database);

}  // namespace tovrin::stats
