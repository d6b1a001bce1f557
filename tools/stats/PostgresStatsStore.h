#pragma once
// The store for more than one machine: a PostgreSQL database reached through libpq, with the
// SQLite store's tables and answers. Any number of server processes may share it: the schema
// is made under an advisory lock, a score's place among equals comes from a sequence, and each
// submission is one atomic upsert.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "stats/StatsStore.h"

namespace tovrin::stats {

class PostgresConnection;

class PostgresStatsStore : public StatsStore {
  public:
    /// `uri`: a postgresql:// connection URI (libpq's). Throws StatsStoreError.
    explicit PostgresStatsStore(std::string uri);
    ~PostgresStatsStore() override;

    void Write(const std::vector<StoreWrite>& writes) override;
    std::vector<ScoreEntry> Top(int count) override;
    std::optional<ScoreEntry> Entry(const std::string& uid) override;
    std::vector<EventRecord> Records() override;
    void Ping() override;
    /// Commits waiting on the database's disk at once; PostgreSQL flushes the write-ahead log of
    /// concurrent commits together, so each costs less than its own flush.
    unsigned Writers() const override { return 8; }
    std::string Kind() const override { return "postgresql"; }

  private:
    class Borrowed;
    Borrowed Borrow();
    /// Runs `read` on a borrowed connection; one that fails is closed, not pooled again.
    template <typename Read>
    auto WithConnection(Read read);
    void Return(std::unique_ptr<PostgresConnection> connection);

    std::string uri_;
    /// Connections not in use, for reads and writes alike.
    std::vector<std::unique_ptr<PostgresConnection>> idleReaders_;
    std::mutex readersMutex_;
};

}  // namespace tovrin::stats
