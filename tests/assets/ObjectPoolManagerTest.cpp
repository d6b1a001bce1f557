/*
 * Exercises the pools of cloned scene objects that a manager keeps by name, and the generic pool
 * that runs a callback on each get and release. The fixture puts a manager on a host object and
 * supplies one detached template. Tests build pools from that template, take copies out and give
 * them back, then check the copies' active state, the tree under "GameManager/ObjectPool" and the
 * log.
 */
#include "assets/ObjectPoolManager.h"

#include <gtest/gtest.h>

#include "assets/ObjectPool.h"
#include "support/SystemFixture.h"

namespace tovrin {
namespace {

using zindle::LogLevel;

class ObjectPoolManagerTest : public test::SystemFixture {
  protected:
    void SetUp() override {
        manager = MakeHostObject()->AddComponent<ObjectPoolManager>();
        shot = zindle::SceneObject::CreateDetached("Shot");
    }
    zindle::Handle<ObjectPoolManager> manager;
    std::shared_ptr<zindle::SceneObject> shot;
};

TEST_F(ObjectPoolManagerTest, PoolHandsOutItsCopiesThenNothing) {
    // Three copies are made up front and parked inactive under the pool root. The larger limit of
    // 10 does not let this pool grow, so a fourth Get returns an empty handle and logs two
    // warnings.
    manager->CreatePool("Shot", 3, 10, *shot);
    auto root = scene().Find("GameManager/ObjectPool");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetTransform().ChildCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(root->GetTransform().GetChild(i).GetSceneObject().activeSelf());
    }

    std::vector<zindle::Handle<zindle::SceneObject>> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(manager->Get("Shot"));
    for (auto& copy : taken) EXPECT_TRUE(copy && copy->activeSelf());
    EXPECT_FALSE(manager->Get("Shot"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No object available & cannot grow pool: Shot"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "No object available in pool. Consider setting fixedSize to false.: Shot"));

    // Releasing deactivates the copy. It is then the only idle one, so the next Get has to hand
    // out the same handle.
    manager->Release("Shot", taken[0]);
    EXPECT_FALSE(taken[0]->activeSelf());
    EXPECT_EQ(manager->Get("Shot"), taken[0]);
}

TEST_F(ObjectPoolManagerTest, UnknownNamesAndTheWrongPoolAreReported) {
    EXPECT_FALSE(manager->Get("Nope"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Invalid pool name specified: Nope"));
    manager->Release("Nope", {});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No pool available with name: Nope"));

    auto& pool = manager->CreatePool("Shot", 1, 1, *shot);
    auto copy = manager->Get("Shot");
    auto parentBefore = copy->GetTransform().GetParent();
    // The pool compares the given name with its own. On a mismatch it only logs, so the copy stays
    // active and keeps its parent.
    pool.ReturnObjectToPool("Other", copy);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to add object to incorrect pool Shot "));
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(copy->GetTransform().GetParent(), parentBefore);
}

TEST_F(ObjectPoolManagerTest, ANewPoolUnderATakenNameLeavesEarlierReferencesUsable) {
    auto& first = manager->CreatePool("Shot", 2, 2, *shot);
    auto* looked = manager->GetPool("Shot");
    auto taken = manager->Get("Shot");
    // The second pool takes over the name lookup, but the first must stay alive because callers
    // may still hold references to it. Its two copies go from one idle to none and back to two, so
    // the root ends with 2 + 3 = 5 children.
    auto& second = manager->CreatePool("Shot", 3, 3, *shot);
    EXPECT_EQ(manager->GetPool("Shot"), &second);
    EXPECT_NE(&first, &second);

    // The old pool keeps serving and taking back its own copies.
    EXPECT_EQ(looked, &first);
    EXPECT_EQ(first.PoolName(), "Shot");
    EXPECT_EQ(first.IdleCount(), 1u);
    auto last = first.NextAvailableObject();
    EXPECT_TRUE(last && last->activeSelf());
    first.ReturnObjectToPool("Shot", taken);
    first.ReturnObjectToPool("Shot", last);
    EXPECT_EQ(first.IdleCount(), 2u);
    EXPECT_EQ(second.IdleCount(), 3u);
    EXPECT_EQ(scene().Find("GameManager/ObjectPool")->GetTransform().ChildCount(), 5u);
}

TEST_F(ObjectPoolManagerTest, PoolRootIsMadeAgainAfterItWasDestroyed) {
    manager->CreatePool("A", 1, 1, *shot);
    scene().DestroyImmediate(*scene().Find("GameManager/ObjectPool"));
    manager->CreatePool("B", 2, 2, *shot);
    auto root = scene().Find("GameManager/ObjectPool");
    ASSERT_TRUE(root);
    // Only B's two copies hang here, since A's copy went with the old root.
    EXPECT_EQ(root->GetTransform().ChildCount(), 2u);
}

TEST(ObjectPoolTest, ActionsRunAndADoubleReleaseIsReportedButStored) {
    zindle::LogCapture log;
    int gets = 0, releases = 0;
    ObjectPool<int> pool([&](const auto&) { ++gets; }, [&](const auto&) { ++releases; });
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_EQ(gets, 0);
    auto element = std::make_shared<int>(7);
    pool.Release(element);
    // Storing the same pointer twice is logged but not refused, so the idle count reaches 2 and
    // the release action runs both times.
    pool.Release(element);
    EXPECT_TRUE(
        log.Contains("Internal error. Trying to destroy object that is already released to pool."));
    EXPECT_EQ(pool.countInactive(), 2);
    EXPECT_EQ(releases, 2);
    // Set by hand, because Get on an empty pool returns null and creates nothing. With two stored,
    // the active count is 5 - 2 = 3.
    pool.countAll = 5;
    EXPECT_EQ(pool.countActive(), 3);
    EXPECT_EQ(pool.Get(), element);
    EXPECT_EQ(gets, 1);
}

}  // namespace
}  // namespace tovrin
