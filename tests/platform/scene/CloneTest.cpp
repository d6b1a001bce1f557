/*
 * Covers copying a template into the scene: fields, hierarchy, references, placement and
 * callbacks. Launcher stands for a component with references; the fixture builds a detached Cannon
 * tree around it, with one handle to an object inside the tree, one to a component inside it and
 * one to an object outside. Clone copies each component through MakeCopy and lets RemapReferences
 * redirect the handles. The tests then check the copy, and also that the template stayed as it
 * was.
 */
#include "platform/scene/Clone.h"

#include "platform/base/Log.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "support/MomentJournal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zindle {
namespace {

using ::testing::ElementsAre;
using tovrin::test::MomentJournal;
using tovrin::test::MomentRecorder;

/// A gameplay-like component with plain fields and references to objects and components.
class Launcher : public Behaviour {
  public:
    int power = 0;
    std::string label;
    Handle<SceneObject> muzzle;
    Handle<SceneObject> target;
    Handle<MomentRecorder> partner;

    // The copied handles still point into the original tree at this stage; RemapReferences has to
    // correct them afterwards.
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }
    // Each handle field has to pass through the map. One left out would keep pointing at the
    // template's object. A handle to something that was not cloned comes back unchanged, so
    // passing outside references is correct too.
    void RemapReferences(const CloneMap& map) override {
        muzzle = map.Remap(muzzle);
        target = map.Remap(target);
        partner = map.Remap(partner);
    }
};

/// Declares no copy.
class Uncopyable : public Component {};

// The journal is declared before the engine and so outlives it, since recorders can still write
// during teardown. The template is detached, so no scene owns it and the shared_ptr keeps it
// alive; it is released before the engine goes.
class CloneTest : public ::testing::Test {
  protected:
    CloneTest() {
        // Template: Cannon (Launcher, recorder) / Barrel / Muzzle (recorder), Barrel inactive
        // sibling Spare.
        cannon = SceneObject::CreateDetached("Cannon");
        cannon->SetTag("Player");
        cannon->SetLayer(5);
        cannon->GetTransform().SetLocalPosition({1, 2, 0});
        // Children created under a detached parent belong to the template and are detached as
        // well.
        auto barrel = SceneObject::Create("Barrel", cannon.get());
        auto muzzle = SceneObject::Create("Muzzle", barrel.Get());
        auto spare = SceneObject::Create("Spare", cannon.get());
        spare->SetActive(false);
        // An inactive object with a recorder, to show that a clone keeps the inactive state and
        // delays the callbacks.
        spare->AddComponent<MomentRecorder>(&journal, "spare");
        launcher = cannon->AddComponent<Launcher>();
        cannon->AddComponent<MomentRecorder>(&journal, "cannon");
        muzzle->AddComponent<MomentRecorder>(&journal, "muzzle");
        launcher->power = 7;
        launcher->label = "main";
        launcher->muzzle = muzzle;
        launcher->partner = muzzle->GetComponent<MomentRecorder>();
        // Lives in the scene, outside the tree, so remapping must leave this reference alone.
        outside = SceneObject::Create("Enemy");
        launcher->target = outside;
    }
    MomentJournal journal;
    Engine engine;
    std::shared_ptr<SceneObject> cannon;
    Handle<Launcher> launcher;
    Handle<SceneObject> outside;
};

TEST_F(CloneTest, CopiesFieldsAndRemapsReferencesIntoTheCopy) {
    auto copy = Clone(*cannon);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->IsDetached());
    EXPECT_EQ(copy->GetTag(), "Player");
    EXPECT_EQ(copy->GetLayer(), 5);
    auto copied = copy->GetComponent<Launcher>();
    ASSERT_TRUE(copied);
    EXPECT_NE(copied.Get(), launcher.Get());
    EXPECT_EQ(copied->power, 7);
    EXPECT_EQ(copied->label, "main");

    auto copiedMuzzle = copy->GetTransform().Find("Barrel/Muzzle");
    ASSERT_TRUE(copiedMuzzle);
    // The handle has to lead to the copy's own Muzzle, not to the template's object of the same
    // name.
    EXPECT_EQ(copied->muzzle, copiedMuzzle->GetSceneObjectHandle());
    EXPECT_EQ(copied->partner, copiedMuzzle->GetSceneObject().GetComponent<MomentRecorder>());
    EXPECT_EQ(copied->target, outside) << "a reference outside the template stays";
    EXPECT_EQ(launcher->muzzle->GetName(), "Muzzle");
    EXPECT_TRUE(launcher->muzzle->IsDetached()) << "the template is untouched";

    auto spare = copy->GetTransform().Find("Spare");
    ASSERT_TRUE(spare);
    EXPECT_FALSE(spare->GetSceneObject().activeSelf());
}

TEST_F(CloneTest, TemplatesGetNoMomentsAndACloneAwakesWholeBeforeAnyStart) {
    // The recorders have been on the template since the fixture was built, yet frames pass without
    // a line: a detached tree takes no part in them.
    engine.RunFrames(3);
    EXPECT_TRUE(journal.lines.empty());
    auto copy = Clone(*cannon);
    // Parent before child, and each object gets Awake and OnEnable together. No Start is in the
    // list yet; it waits for the next frame.
    EXPECT_THAT(journal.lines,
                ElementsAre("cannon.Awake", "cannon.OnEnable", "muzzle.Awake", "muzzle.OnEnable"))
        << "the inactive Spare waits for its activation";
    // A frame of zero length still runs Start and adds no time towards a physics step.
    engine.Frame(0);
    EXPECT_THAT(journal.With("cannon.Start"), ElementsAre("cannon.Start"));
    EXPECT_GT(journal.IndexOf("cannon.Start"), journal.IndexOf("muzzle.Awake"));
    copy->GetTransform().Find("Spare")->GetSceneObject().SetActive(true);
    EXPECT_EQ(journal.lines.back(), "spare.OnEnable");
}

TEST_F(CloneTest, PlacementUnderAParentKeepsLocalOrWorldValues) {
    auto holder = SceneObject::Create("Holder");
    holder->GetTransform().SetLocalPosition({100, 0, 0});
    // By default the local position is kept: (1, 2, 0) under a parent at (100, 0, 0) lands at
    // (101, 2, 0) in the world.
    auto local = Clone(*cannon, holder.Get());
    EXPECT_EQ(local->GetTransform().GetLocalPosition(), glm::vec3(1, 2, 0));
    EXPECT_EQ(local->GetTransform().GetPosition(), glm::vec3(101, 2, 0));
    // With true the world position is kept instead, so the new parent's offset is cancelled out.
    auto world = Clone(*cannon, holder.Get(), true);
    EXPECT_EQ(world->GetTransform().GetPosition(), glm::vec3(1, 2, 0));
    EXPECT_EQ(holder->GetTransform().ChildCount(), 2u);

    // Cloning a child of the scene at the root keeps its world placement.
    auto again = Clone(*local);
    // Here the world value wins without the flag: the source had local (1, 2, 0), and without a
    // parent the copy would otherwise jump to that point.
    EXPECT_EQ(again->GetTransform().GetPosition(), glm::vec3(101, 2, 0));
    EXPECT_FALSE(again->GetTransform().GetParent());
}

TEST_F(CloneTest, ComponentsWithoutACopyAreLeftOutWithAnError) {
    LogCapture log;
    cannon->AddComponent<Uncopyable>();
    auto copy = Clone(*cannon);
    // Only the component that cannot be copied is missing; the object and its other components are
    // still cloned.
    EXPECT_FALSE(copy->GetComponent<Uncopyable>());
    EXPECT_TRUE(copy->GetComponent<Launcher>());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Uncopyable"));

    auto component = Clone(*launcher);
    ASSERT_TRUE(component);
    EXPECT_NE(component.Get(), launcher.Get());
    // The result is typed as the base component, so the test has to cast before reading the field.
    EXPECT_EQ(component.As<Launcher>()->power, 7);
    EXPECT_EQ(CloneDetached(*cannon)->IsDetached(), true);
}

}  // namespace
}  // namespace zindle
