// The one writer of the statistics server: writes that wait while a transaction commits go
// into the next one together, and each is acknowledged only after its own has committed.

#include "stats/BatchWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "support/LoopbackHttpServer.h"

namespace tovrin {
namespace {

using stats::EventRecord;
using stats::StoreWrite;

/// A store whose writes block until the test opens the gate; it remembers each batch's size.
class GatedStore : public stats::StatsStore {
  public:
    void Write(const std::vector<StoreWrite>& writes) override {
        std::unique_lock lock(mutex);
        batches.push_back(writes.size());
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
        if (fail) throw stats::StatsStoreError("the disk is full");
    }
    std::vector<stats::ScoreEntry> Top(int) override { return {}; }
    std::optional<stats::ScoreEntry> Entry(const std::string&) override { return {}; }
    std::vector<EventRecord> Records() override { return {}; }
    void Ping() override {}
    std::string Kind() const override { return "gated"; }

    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
    std::vector<size_t> Batches() {
        std::lock_guard lock(mutex);
        return batches;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<size_t> batches;
    bool open = false;
    bool fail = false;
};

StoreWrite Record(const std::string& id) {
    EventRecord record;
    record.id = id;
    return record;
}

struct Acknowledgements {
    std::atomic<int> stored{0};
    std::atomic<int> refused{0};
    stats::BatchWriter::Done Callback() {
        return [this](bool ok) { ++(ok ? stored : refused); };
    }
};

TEST(BatchWriterTest, WritesQueuedDuringACommitGoTogetherAndAreAcknowledgedAfterIt) {
    GatedStore store;
    Acknowledgements acks;
    std::vector<size_t> committed;
    stats::BatchWriter writer(store,
                              {[&](size_t writes, auto) { committed.push_back(writes); }, {}}, 20);
    writer.Submit(Record("1"), acks.Callback());
    ASSERT_TRUE(test::PollUntil([&] { return store.Batches().size() == 1; }));
    for (int i = 0; i < 50; ++i) writer.Submit(Record(std::to_string(i + 2)), acks.Callback());
    EXPECT_EQ(acks.stored + acks.refused, 0);  // nothing acknowledged before its commit
    store.Open();
    writer.Drain();
    EXPECT_EQ(acks.stored, 51);
    EXPECT_EQ(store.Batches(), (std::vector<size_t>{1, 20, 20, 10}));  // capped at 20 a batch
    EXPECT_EQ(committed, store.Batches());
    writer.Submit(Record("late"), acks.Callback());  // after the drain: refused, not lost
    EXPECT_EQ(acks.refused, 1);
}

TEST(BatchWriterTest, AFailedCommitTellsEveryWriteOfItsBatchThatItIsNotStored) {
    GatedStore store;
    store.fail = true;
    store.Open();
    Acknowledgements acks;
    std::vector<std::string> errors;
    {
        stats::BatchWriter writer(store, {{}, [&](const std::string& e) { errors.push_back(e); }});
        for (int i = 0; i < 5; ++i) writer.Submit(Record(std::to_string(i)), acks.Callback());
    }
    EXPECT_EQ(acks.stored, 0);
    EXPECT_EQ(acks.refused, 5);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], "the disk is full");
}

}  // namespace
}  // namespace tovrin
