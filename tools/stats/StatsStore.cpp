/*
 * One prefix test decides both which store opens a database string and whether its passwords are
 * masked for the log, so what opens as a SQLite file is printed unchanged.
 */
#include "stats/StatsStore.h"

#include <algorithm>

#include "stats/PostgresStatsStore.h"
#include "stats/SqliteStatsStore.h"

namespace tovrin::stats {

bool IsPostgresUri(const std::string& database) {
    return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::string PrintableDatabase(const std::string& database) {
    if (!IsPostgresUri(database)) return database;
    std::string shown = database;
    const size_t authority = shown.find("://") + 3;
    const size_t authorityEnd = std::min(shown.find('/', authority), shown.find('?', authority));
    // The last @ before the path or query ends the user part, so a password containing an @ is
    // masked whole: u:p@q@db/x becomes u:…@db/x.
    const size_t at =
        shown.rfind('@', authorityEnd == std::string::npos ? shown.size() : authorityEnd);
    if (at != std::string::npos && at >= authority) {
        const size_t colon = shown.find(':', authority);
        // Without a colon, find gives npos, which is not below at, and a bare user name stays.
        if (colon < at) shown.replace(colon + 1, at - colon - 1, "…");
    }
    for (size_t p = shown.find("password="); p != std::string::npos;
         p = shown.find("password=", p + 1)) {
        const size_t value = p + 9;
        const size_t end = std::min(shown.find('&', value), shown.size());
        shown.replace(value, end - value, "…");
    }
    return shown;
}

std::unique_ptr<StatsStore> OpenStatsStore(const std::string& database) {
    if (IsPostgresUri(database)) return std::make_unique<PostgresStatsStore>(database);
    return std::make_unique<SqliteStatsStore>(database);
}

}  // namespace tovrin::stats
