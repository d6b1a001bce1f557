/*
 * Checks how the controller routes a notification: a name bound to a command kind makes and runs a
 * new command, and any other name goes to the views subscribed to it. The fixture resets the
 * single shared instance around each test so that bindings do not carry over. Later tests cover
 * views that have expired, sending and registering from several threads at once, and reaching the
 * instance while its creation lock is held.
 */
#include "core/Controller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace tovrin {
namespace {

struct RecordingView : IView {
    std::vector<std::string> seen;
    void OnMessage(const IMessage& message) override { seen.push_back(message.ToString()); }
};

// Global because the controller creates the commands itself and the tests never hold one. The
// fixture sets both back to zero before each test.
int g_commandsMade = 0;
int g_commandsRun = 0;
struct CountingCommand : ControllerCommand {
    CountingCommand() { ++g_commandsMade; }
    void Execute(const IMessage&) override { ++g_commandsRun; }
};
// Shares the base type that kinds produce but is no ControllerCommand, so there is nothing to
// execute. It raises the same creation counter.
struct NotACommand : CommandObject {
    NotACommand() { ++g_commandsMade; }
};

class ControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Controller::ResetInstance();
        g_commandsMade = g_commandsRun = 0;
    }
    void TearDown() override { Controller::ResetInstance(); }
    Controller& controller() { return Controller::Instance(); }
};

TEST(MessageTest, ToStringShowsNullForAbsentBodyAndType) {
    EXPECT_EQ(Message("A").ToString(), "Notification Name: A\nBody:null\nType:null");
    EXPECT_EQ(Message("A", "b", "t").ToString(), "Notification Name: A\nBody:b\nType:t");
}

TEST_F(ControllerTest, BoundNameRunsAFreshCommandAndNeverReachesViews) {
    auto view = std::make_shared<RecordingView>();
    controller().RegisterCommand("X", MakeCommandKind<CountingCommand>());
    // The view subscribes to the same name the command is bound to, which proves that the binding
    // takes precedence.
    controller().RegisterViewCommand(view, {"X"});
    controller().ExecuteCommand(Message("X"));
    controller().ExecuteCommand(Message("X"));
    // Two sends make two objects, so commands are not kept and reused.
    EXPECT_EQ(g_commandsMade, 2);
    EXPECT_EQ(g_commandsRun, 2);
    EXPECT_TRUE(view->seen.empty());
}

TEST_F(ControllerTest, KindThatIsNotACommandIsMadeAndIgnored) {
    controller().RegisterCommand("X", MakeCommandKind<NotACommand>());
    controller().ExecuteCommand(Message("X"));
    // The object has to be made before its type can be checked, so creation counts even though
    // nothing runs.
    EXPECT_EQ(g_commandsMade, 1);
    EXPECT_EQ(g_commandsRun, 0);
}

TEST_F(ControllerTest, UnboundNameReachesEverySubscribedViewInSubscriptionOrder) {
    std::vector<std::string> order;
    struct NamedView : IView {
        std::string id;
        std::vector<std::string>* order;
        void OnMessage(const IMessage& m) override { order->push_back(id + ":" + m.Name()); }
    };
    auto first = std::make_shared<NamedView>();
    first->id = "first";
    first->order = &order;
    auto second = std::make_shared<NamedView>();
    second->id = "second";
    second->order = &order;
    controller().RegisterViewCommand(first, {"X"});
    controller().RegisterViewCommand(second, {"X", "Y"});
    controller().ExecuteCommand(Message("X"));
    // A name with neither a command nor a subscriber passes without effect.
    controller().ExecuteCommand(Message("Nobody"));
    EXPECT_EQ(order, (std::vector<std::string>{"first:X", "second:X"}));
}

TEST_F(ControllerTest, SubscriptionsNeverDuplicateAndEmptyListKeepsTheView) {
    auto view = std::make_shared<RecordingView>();
    controller().RegisterViewCommand(view, {"A", "B"});
    // B is already subscribed and is not added twice. The new name C goes at the end, giving A, B,
    // C.
    controller().RegisterViewCommand(view, {"B", "C"});
    EXPECT_EQ(*controller().SubscriptionsOf(view), (std::vector<std::string>{"A", "B", "C"}));
    controller().RemoveViewCommand(view, {"A", "B", "C"});
    auto left = controller().SubscriptionsOf(view);
    // The view is still known after its last name is removed, so the result holds an empty list
    // instead of being absent.
    ASSERT_TRUE(left.has_value());
    EXPECT_TRUE(left->empty());
}

TEST_F(ControllerTest, RegisteringReplacesAndRemovingUnbinds) {
    controller().RegisterCommand("X", MakeCommandKind<NotACommand>());
    controller().RegisterCommand("X", MakeCommandKind<CountingCommand>());
    EXPECT_TRUE(controller().HasCommand("X"));
    controller().ExecuteCommand(Message("X"));
    // Only the counting command raises this counter, so a value of 1 shows that the second
    // registration replaced the first.
    EXPECT_EQ(g_commandsRun, 1);
    controller().RemoveCommand("X");
    EXPECT_FALSE(controller().HasCommand("X"));
}

TEST_F(ControllerTest, AViewThatIsGoneIsNotCalled) {
    struct CountingView : IView {
        int* calls;
        void OnMessage(const IMessage&) override { ++*calls; }
    };
    int calls = 0;
    auto view = std::make_shared<CountingView>();
    view->calls = &calls;
    controller().RegisterViewCommand(view, {"X"});
    // The test held the only owning pointer, so the view is destroyed here. A controller that
    // shared ownership would keep it alive and the count would become 1.
    view.reset();
    controller().ExecuteCommand(Message("X"));
    EXPECT_EQ(calls, 0);
}

TEST_F(ControllerTest, NotificationsFromManyThreadsAllArriveWhileOthersSubscribe) {
    struct CountingView : IView {
        // Atomic because the four senders may call OnMessage at the same moment.
        std::atomic<int> count{0};
        void OnMessage(const IMessage&) override { ++count; }
    };
    auto view = std::make_shared<CountingView>();
    controller().RegisterViewCommand(view, {"UpdateProgress"});
    std::atomic<int> churnRuns{0};
    struct ChurnCommand : ControllerCommand {
        explicit ChurnCommand(std::atomic<int>& runs) : runs_(runs) {}
        void Execute(const IMessage&) override { ++runs_; }
        std::atomic<int>& runs_;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // Four threads send 250 messages each, so exactly 1000 must arrive whatever the other
            // threads do.
            for (int i = 0; i < 250; ++i) controller().ExecuteCommand(Message("UpdateProgress"));
        });
    }
    // Registrations and removals grow and shrink both maps while the sends walk them.
    for (int t = 0; t < 2; ++t) {
        // The index is captured by value because the loop changes it while the thread is already
        // running.
        threads.emplace_back([&, t] {
            // Each thread uses a name of its own, so one thread's RemoveCommand cannot unbind the
            // other's command between its registration and its send.
            const std::string name = "Churn" + std::to_string(t);
            // Views pile up (the list grows and moves) and then expire together (the next
            // lookup drops them), while the senders walk the list.
            std::vector<std::shared_ptr<CountingView>> kept;
            for (int i = 0; i < 250; ++i) {
                // A copy of the pointer, so this view lives to the end of the round even when the
                // list is cleared in the same round.
                auto other = kept.emplace_back(std::make_shared<CountingView>());
                controller().RegisterViewCommand(other, {name, "Other" + std::to_string(i)});
                controller().RegisterCommand(
                    name, [&] { return std::make_unique<ChurnCommand>(churnRuns); });
                controller().ExecuteCommand(Message(name));
                controller().RemoveCommand(name);
                controller().RemoveViewCommand(other, {name});
                // Clears at rounds 49, 99 and so on, so up to 50 views expire almost together.
                if (i % 50 == 49) kept.clear();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(view->count.load(), 1000);
    // Two threads run their command once in each of 250 rounds.
    EXPECT_EQ(churnRuns.load(), 500);
    EXPECT_FALSE(controller().HasCommand("Churn0"));
    EXPECT_EQ(controller().SubscriptionsOf(view), std::vector<std::string>{"UpdateProgress"});
}

TEST_F(ControllerTest, TheInstanceIsReachedWithoutTheClassWideLockOnceMade) {
    // Derives from the controller only to reach its static lock, which is not open to outside
    // code.
    struct Lock : Controller {
        static std::mutex& ClassWide() { return m_staticSyncRoot; }
    };
    // The instance has to exist before the lock is taken, as only later calls are expected to get
    // by without it.
    Controller* made = &controller();
    std::unique_lock held(Lock::ClassWide());
    auto reached = std::async(std::launch::async, [] { return &Controller::Instance(); });
    // The time limit turns a blocked call into a failed check instead of a test that hangs.
    const bool inTime = reached.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // Released before the result is fetched. If the other thread were waiting for this lock, get
    // would otherwise never return.
    held.unlock();
    EXPECT_TRUE(inTime) << "Instance() waited for the class-wide lock";
    EXPECT_EQ(reached.get(), made);
}

}  // namespace
}  // namespace tovrin
