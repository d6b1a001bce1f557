#include "stats/StatsStore.h"

#include "stats/SqliteStatsStore.h"

namespace tovrin::stats {

std::unique_ptr<StatsStore> OpenStatsStore(const std::string& database) {
    return std::make_unique<SqliteStatsStore>(database);
}

}  // namespace tovrin::stats
