#pragma once
// A fresh statistics store of each kind for one test, so the same cases run against both.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "stats/StatsStore.h"

namespace tovrin::test {

enum class StoreKind { Sqlite };

inline std::vector<StoreKind> AllStoreKinds() {
    return {StoreKind::Sqlite};
}

inline std::string StoreKindName(StoreKind kind) {
    switch (kind) {
        case StoreKind::Sqlite:
            return "Sqlite";
    }
    return "";
}

class TestStore {
  public:
    /// A new empty store in `folder`; nullptr when the kind cannot run on this machine.
    static std::unique_ptr<TestStore> Open(StoreKind kind, const std::filesystem::path& folder) {
        (void)kind;
        return std::unique_ptr<TestStore>(new TestStore((folder / "stats.db").string()));
    }
    /// Why Open gave nothing.
    static std::string Unavailable(StoreKind kind) { return StoreKindName(kind) + " is available"; }

    stats::StatsStore& Get() { return *store_; }
    /// The server's --database for this store.
    const std::string& Database() const { return database_; }

  private:
    explicit TestStore(std::string database)
        : database_(std::move(database)), store_(stats::OpenStatsStore(database_)) {}
    std::string database_;
    std::unique_ptr<stats::StatsStore> store_;
};

}  // namespace tovrin::test
