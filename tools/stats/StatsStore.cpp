#include "stats/StatsStore.h"

#include "stats/PostgresStatsStore.h"
#include "stats/SqliteStatsStore.h"

namespace tovrin::stats {

std::unique_ptr<StatsStore> OpenStatsStore(const std::string& database) {
    if (database.starts_with("postgresql://") || database.starts_with("postgres://"))
        return std::make_unique<PostgresStatsStore>(database);
    return std::make_unique<SqliteStatsStore>(database);
}

}  // namespace tovrin::stats
