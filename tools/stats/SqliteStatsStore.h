#pragma once
// The embedded store: one SQLite file in WAL mode. The writer has a connection of its own with
// its statements prepared once; readers borrow connections from a small pool, so reads never
// wait for a commit.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "stats/StatsStore.h"

namespace tovrin::stats {

class SqliteConnection;

class SqliteStatsStore : public StatsStore {
  public:
    /// Creates the file 0600 when it is missing, and the tables. Throws StatsStoreError.
    explicit SqliteStatsStore(std::string file);
    ~SqliteStatsStore() override;

    void Write(const std::vector<StoreWrite>& writes) override;
    std::vector<ScoreEntry> Top(int count) override;
    std::optional<ScoreEntry> Entry(const std::string& uid) override;
    std::vector<EventRecord> Records() override;
    void Ping() override;
    std::string Kind() const override { return "sqlite"; }

  private:
    /// A read connection for the caller's use, returned to the pool when the holder ends.
    class Borrowed;
    Borrowed Borrow();
    void Return(std::unique_ptr<SqliteConnection> connection);

    std::string file_;
    std::unique_ptr<SqliteConnection> writer_;
    std::mutex writerMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idleReaders_;
    std::mutex readersMutex_;
};

}  // namespace tovrin::stats
