#include "core/Controller.h"

#include <gtest/gtest.h>

#include <thread>

namespace tovrin {
namespace {

struct RecordingView : IView {
    std::vector<std::string> seen;
    void OnMessage(const IMessage& message) override { seen.push_back(message.ToString()); }
};

int g_commandsMade = 0;
int g_commandsRun = 0;
struct CountingCommand : ControllerCommand {
    CountingCommand() { ++g_commandsMade; }
    void Execute(const IMessage&) override { ++g_commandsRun; }
};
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
    controller().RegisterViewCommand(view, {"X"});
    controller().ExecuteCommand(Message("X"));
    controller().ExecuteCommand(Message("X"));
    EXPECT_EQ(g_commandsMade, 2);
    EXPECT_EQ(g_commandsRun, 2);
    EXPECT_TRUE(view->seen.empty());
}

TEST_F(ControllerTest, KindThatIsNotACommandIsMadeAndIgnored) {
    controller().RegisterCommand("X", MakeCommandKind<NotACommand>());
    controller().ExecuteCommand(Message("X"));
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
    controller().ExecuteCommand(Message("Nobody"));
    EXPECT_EQ(order, (std::vector<std::string>{"first:X", "second:X"}));
}

TEST_F(ControllerTest, SubscriptionsNeverDuplicateAndEmptyListKeepsTheView) {
    auto view = std::make_shared<RecordingView>();
    controller().RegisterViewCommand(view, {"A", "B"});
    controller().RegisterViewCommand(view, {"B", "C"});
    EXPECT_EQ(*controller().SubscriptionsOf(view), (std::vector<std::string>{"A", "B", "C"}));
    controller().RemoveViewCommand(view, {"A", "B", "C"});
    auto left = controller().SubscriptionsOf(view);
    ASSERT_TRUE(left.has_value());
    EXPECT_TRUE(left->empty());
}

TEST_F(ControllerTest, RegisteringReplacesAndRemovingUnbinds) {
    controller().RegisterCommand("X", MakeCommandKind<NotACommand>());
    controller().RegisterCommand("X", MakeCommandKind<CountingCommand>());
    EXPECT_TRUE(controller().HasCommand("X"));
    controller().ExecuteCommand(Message("X"));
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
    view.reset();
    controller().ExecuteCommand(Message("X"));
    EXPECT_EQ(calls, 0);
}

TEST_F(ControllerTest, NotificationsFromManyThreadsAllArrive) {
    struct CountingView : IView {
        std::atomic<int> count{0};
        void OnMessage(const IMessage&) override { ++count; }
    };
    auto view = std::make_shared<CountingView>();
    controller().RegisterViewCommand(view, {"UpdateProgress"});
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) controller().ExecuteCommand(Message("UpdateProgress"));
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(view->count.load(), 1000);
}

}  // namespace
}  // namespace tovrin
