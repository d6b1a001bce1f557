#pragma once
// The statistics server's storage: event records and the players' best scores in one SQLite
// file.

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace tovrin::stats {

class StatsDatabaseError : public std::runtime_error {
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

struct ScoreEntry {
    int rank = 0;
    std::string uid;
    std::string score;
    std::string level;
};

/// One connection; calls are serialised inside, so request threads may share it.
class StatsDatabase {
  public:
    /// Opens (creating when missing) the file and its tables. Throws StatsDatabaseError.
    explicit StatsDatabase(const std::string& file);
    ~StatsDatabase();
    StatsDatabase(const StatsDatabase&) = delete;
    StatsDatabase& operator=(const StatsDatabase&) = delete;

    void AddRecord(const EventRecord& record);
    /// Keeps the higher of the stored and the submitted score (compared as integers) with its
    /// level.
    void SubmitScore(const std::string& uid, std::int64_t score, const std::string& level);
    /// The best `count` players, highest score first (ties by the earlier submission).
    std::vector<ScoreEntry> Top(int count);
    /// The player's own entry, when there is one.
    std::optional<ScoreEntry> Entry(const std::string& uid);
    std::vector<EventRecord> Records();

  private:
    void Exec(const std::string& sql);
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace tovrin::stats
