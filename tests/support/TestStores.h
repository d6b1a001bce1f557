#pragma once
// A fresh statistics store of each kind for one test, so the same cases run against both:
// SQLite in a file of the test's folder, PostgreSQL in a cluster of its own.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "stats/StatsStore.h"
#include "support/PostgresCluster.h"

namespace tovrin::test {

enum class StoreKind { Sqlite, Postgres };

inline std::vector<StoreKind> AllStoreKinds() {
    return {StoreKind::Sqlite, StoreKind::Postgres};
}

inline std::string StoreKindName(StoreKind kind) {
    return kind == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

class TestStore {
  public:
    /// A new empty store in `folder`; nullptr when the kind is not installed on this machine.
    /// Throws std::runtime_error when it is but does not start.
    static std::unique_ptr<TestStore> Open(StoreKind kind, const std::filesystem::path& folder) {
        if (kind == StoreKind::Sqlite)
            return std::unique_ptr<TestStore>(new TestStore((folder / "stats.db").string()));
        const auto programs = PostgresCluster::Programs();
        if (!programs) return nullptr;
        auto cluster = std::make_unique<PostgresCluster>(*programs);
        const std::string uri = cluster->Uri();
        return std::unique_ptr<TestStore>(new TestStore(uri, std::move(cluster)));
    }
    /// Why Open gave nothing.
    static std::string Unavailable(StoreKind) { return PostgresCluster::NotInstalled(); }

    stats::StatsStore& Get() { return *store_; }
    /// The server's --database for this store.
    const std::string& Database() const { return database_; }
    /// The PostgreSQL cluster under the store; nullptr for SQLite.
    PostgresCluster* Cluster() { return cluster_.get(); }

  private:
    explicit TestStore(std::string database, std::unique_ptr<PostgresCluster> cluster = nullptr)
        : cluster_(std::move(cluster)),
          database_(std::move(database)),
          store_(stats::OpenStatsStore(database_)) {}
    std::unique_ptr<PostgresCluster> cluster_;
    std::string database_;
    std::unique_ptr<stats::StatsStore> store_;
};

}  // namespace tovrin::test
