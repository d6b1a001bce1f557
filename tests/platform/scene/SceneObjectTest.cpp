/*
 * Checks what a scene object is made of and how parent links decide its state: the single
 * transform, component lookup by type and along the hierarchy, activation handed down the tree,
 * and the detached state of objects outside a scene. Recorders write lifecycle calls to a journal
 * that the activation test compares and counts. Tests with the fixture have an engine; the
 * teardown test builds only detached objects and runs without one.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "support/MomentJournal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace zindle {
namespace {

using ::testing::ElementsAre;
using tovrin::test::MomentJournal;
using tovrin::test::MomentRecorder;

class Marker : public Component {
  public:
    explicit Marker(int value = 0) : value(value) {}
    int value;
};
class SpecialMarker : public Marker {
  public:
    // The fixed 9 tells this kind apart from the plain markers, which get 1, 2 and 3 in the query
    // test.
    SpecialMarker() : Marker(9) {}
};

class SceneObjectTest : public ::testing::Test {
  protected:
    // Recorders keep a pointer to this, so it is declared before the engine and outlives it.
    MomentJournal journal;
    Engine engine;
};

TEST_F(SceneObjectTest, DefaultsAndTheOneTransform) {
    auto plain = SceneObject::Create("Plain");
    auto ui = SceneObject::Create("Ui", plain.Get(), true);
    EXPECT_EQ(plain->GetTag(), "Untagged");
    EXPECT_EQ(plain->GetLayer(), 0);
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_FALSE(plain->GetComponent<RectTransform>());
    EXPECT_TRUE(ui->GetComponent<RectTransform>());
    EXPECT_EQ(ui->GetComponent<Transform>().Get(), &ui->GetTransform());
    // The transform is itself the one component, which is why adding a second one throws.
    EXPECT_EQ(plain->Components().size(), 1u);
    EXPECT_THROW(plain->AddComponent(std::make_shared<Transform>()), std::invalid_argument);
    auto marker = std::make_shared<Marker>();
    plain->AddComponent(marker);
    EXPECT_THROW(ui->AddComponent(marker), std::invalid_argument) << "already attached";
    EXPECT_EQ(marker->GetName(), "Plain");
    EXPECT_EQ(&marker->GetTransform(), &plain->GetTransform());
}

TEST(SceneObjectTeardownTest, ADeepDetachedTreeIsTornDownWithoutRecursion) {
    // Built from the bottom up, so that each step is constant work.
    auto top = SceneObject::CreateDetached("0");
    std::weak_ptr<SceneObject> bottom = top;
    auto held = SceneObject::CreateDetached("held");
    // Only a weak pointer is kept, so below lives on through its parent held alone.
    std::weak_ptr<SceneObject> belowHeld = SceneObject::Create("below", held.get()).Lock();
    for (int i = 1; i < 100000; ++i) {
        auto parent = SceneObject::CreateDetached(std::to_string(i));
        top->GetTransform().SetParent(&parent->GetTransform(), false);
        // Held joins in the middle of the chain, next to object 99 under object 100, so the
        // teardown has to step around it.
        if (i == 100) held->GetTransform().SetParent(&parent->GetTransform(), false);
        top = std::move(parent);
    }
    // Drops the last outside reference to 100000 nested objects. Releasing each level from the
    // destructor of the one above would nest as many calls and could exhaust the stack.
    top.reset();
    EXPECT_TRUE(bottom.expired());
    // An object held elsewhere outlives the tree with its own subtree, and is a root now.
    ASSERT_FALSE(belowHeld.expired());
    EXPECT_EQ(held->GetTransform().ChildCount(), 1u);
    EXPECT_FALSE(held->GetTransform().GetParent());
}

TEST_F(SceneObjectTest, ComponentQueriesByKindAndHierarchy) {
    auto root = SceneObject::Create("Root");
    auto child = SceneObject::Create("Child", root.Get());
    auto grandchild = SceneObject::Create("Grandchild", child.Get());
    root->AddComponent<Marker>(1);
    root->AddComponent<SpecialMarker>();
    child->AddComponent<Marker>(2);
    grandchild->AddComponent<Marker>(3);
    child->SetActive(false);

    EXPECT_EQ(root->GetComponent<Marker>()->value, 1);
    EXPECT_EQ(root->GetComponents<Marker>().size(), 2u) << "derived kinds count";
    EXPECT_EQ(root->GetComponent<SpecialMarker>()->value, 9);
    auto values = [](const std::vector<Handle<Marker>>& markers) {
        std::vector<int> found;
        for (auto& marker : markers) found.push_back(marker->value);
        return found;
    };
    EXPECT_THAT(values(root->GetComponentsInChildren<Marker>()), ElementsAre(1, 9));
    EXPECT_THAT(values(root->GetComponentsInChildren<Marker>(true)), ElementsAre(1, 9, 2, 3));
    // The inactive start object is left out as well, not only its descendants.
    EXPECT_FALSE(child->GetComponentInChildren<Marker>());
    EXPECT_EQ(child->GetComponentInChildren<Marker>(true)->value, 2);
    EXPECT_EQ(grandchild->GetComponentInParent<SpecialMarker>()->value, 9);
    auto special = root->GetComponent<SpecialMarker>();
    DestroyImmediate(*special);
    EXPECT_EQ(root->GetComponents<Marker>().size(), 1u);
}

TEST_F(SceneObjectTest, ActivationFollowsTheHierarchy) {
    auto root = SceneObject::Create("Root");
    auto child = SceneObject::Create("Child", root.Get());
    auto grandchild = SceneObject::Create("Grandchild", child.Get());
    child->AddComponent<MomentRecorder>(&journal, "c");
    grandchild->SetActive(false);
    grandchild->AddComponent<MomentRecorder>(&journal, "g");
    journal.lines.clear();

    root->SetActive(false);
    EXPECT_FALSE(child->IsActiveInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    grandchild->SetActive(true);  // still under an inactive root: no moments
    root->SetActive(true);
    // The recorder c was awake before, so it only gets OnEnable. The recorder g was added to an
    // inactive object and gets its first Awake now.
    EXPECT_THAT(journal.lines, ElementsAre("c.OnDisable", "c.OnEnable", "g.Awake", "g.OnEnable"));

    auto detached = SceneObject::CreateDetached("Template");
    auto part = SceneObject::Create("Part", detached.get());
    // Part is made with the ordinary Create and is detached through its parent.
    EXPECT_TRUE(part->IsDetached());
    part->AddComponent<MomentRecorder>(&journal, "t");
    EXPECT_EQ(journal.lines.size(), 4u) << "detached objects get no moments";
    // A detached part can neither join a live parent nor become a root by SetParent.
    EXPECT_THROW(part->GetTransform().SetParent(&root->GetTransform()), std::invalid_argument);
    EXPECT_THROW(part->GetTransform().SetParent(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace zindle
