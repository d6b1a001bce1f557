/*
 * Drives a Scene through an Engine frame by frame and checks when objects are destroyed, found,
 * kept and loaded, and in what order their components get their moments. MomentRecorder components
 * write lines such as "c.OnDestroy" to the shared journal, while Actor and Witness run test code
 * from inside a pass or a teardown. Many tests run one frame first and then clear the journal, so
 * that the lines compared come from the step under test. Handles left over from destroyed objects
 * turn false, which is how the tests see that something is gone.
 */
#include "platform/scene/Scene.h"

#include "platform/base/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "support/MomentJournal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zindle {
namespace {

using ::testing::ElementsAre;
using tovrin::test::MomentJournal;
using tovrin::test::MomentRecorder;

// The journal is declared before the engine and so is destroyed after it. Recorders still in the
// scene hold a pointer to the journal, which has to stay valid while the engine goes down.
class SceneTest : public ::testing::Test {
  protected:
    Scene& scene() { return engine.GetScene(); }
    // Dereferences each handle, so the objects must still be alive.
    std::vector<std::string> Names(const std::vector<Handle<SceneObject>>& objects) {
        std::vector<std::string> names;
        for (auto& object : objects) names.push_back(object->GetName());
        return names;
    }
    MomentJournal journal;
    Engine engine;
};

/// Runs an action in its Update, once.
class Actor : public Behaviour {
  public:
    // The first two are emptied when they run, while onLateUpdate stays set and runs on every
    // LateUpdate.
    std::function<void()> onUpdate, onFixedUpdate, onLateUpdate;

  protected:
    void Update() override {
        // The exchange empties the member before the call, so the action cannot run twice. The
        // function being run lives in a temporary, which lets an action destroy this very actor
        // without destroying itself halfway through.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void FixedUpdate() override {
        if (onFixedUpdate) std::exchange(onFixedUpdate, nullptr)();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

TEST_F(SceneTest, DeferredDestroyTakesEffectAtTheEndOfTheFrame) {
    auto doomed = SceneObject::Create("Doomed");
    auto child = SceneObject::Create("Child", doomed.Get());
    auto recorder = child->AddComponent<MomentRecorder>(&journal, "c");
    auto actor = SceneObject::Create("Actor")->AddComponent<Actor>();
    bool presentInLateUpdate = false;
    // Lets the objects start before the destroy is asked for, so the next frame holds nothing but
    // the case under test.
    engine.Frame(1.0 / 60);
    actor->onUpdate = [&] { scene().Destroy(*doomed); };
    // LateUpdate comes after the Update that asks for the destroy, so a true value here shows that
    // the object outlived the request within the same frame.
    actor->onLateUpdate = [&] { presentInLateUpdate = static_cast<bool>(doomed); };
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(presentInLateUpdate);
    EXPECT_FALSE(doomed);
    EXPECT_FALSE(child);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(journal.lines.back(), "c.OnDestroy");
    EXPECT_EQ(journal.lines[journal.lines.size() - 2], "c.OnDisable");
    EXPECT_FALSE(scene().Find("Child"));
    // Doomed and its child are gone, and the object named Actor is the one left.
    EXPECT_EQ(scene().ObjectCount(), 1u);
}

TEST_F(SceneTest, ImmediateDestroyTakesTheSubtreeAtOnce) {
    auto parent = SceneObject::Create("P");
    auto child = SceneObject::Create("C", parent.Get());
    parent->AddComponent<MomentRecorder>(&journal, "p");
    child->AddComponent<MomentRecorder>(&journal, "c");
    auto lone = parent->AddComponent<MomentRecorder>(&journal, "lone");
    journal.lines.clear();

    // Given a component, the call removes that component alone; the object and its other recorder
    // stay.
    scene().DestroyImmediate(*lone);
    EXPECT_FALSE(lone);
    EXPECT_EQ(parent->GetComponents<MomentRecorder>().size(), 1u);
    EXPECT_THAT(journal.lines, ElementsAre("lone.OnDisable", "lone.OnDestroy"));

    journal.lines.clear();
    DestroyImmediate(*parent);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    // The whole subtree is disabled first, parent before child, and only then destroyed in the
    // same order. Taking each object through both moments in turn would give p.OnDestroy before
    // c.OnDisable.
    EXPECT_THAT(journal.lines,
                ElementsAre("p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
    EXPECT_TRUE(scene().Roots().empty());
    // Using a handle whose object is gone throws instead of reaching freed memory.
    EXPECT_THROW(parent->SetActive(true), MissingObjectError);

    LogCapture log;
    auto survivor = SceneObject::Create("S");
    // An object cannot be without its transform, so the request is refused with an error in the
    // log and the object lives on.
    scene().DestroyImmediate(survivor->GetTransform());
    EXPECT_TRUE(survivor);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "transform"));
}

TEST_F(SceneTest, DestroyInAPhysicsStepTakesEffectBeforeTheNextStep) {
    auto target = SceneObject::Create("Target");
    target->AddComponent<MomentRecorder>(&journal, "t");
    auto actor = SceneObject::Create("Actor")->AddComponent<Actor>();
    engine.Frame(0);
    journal.lines.clear();
    actor->onFixedUpdate = [&] { scene().Destroy(*target); };
    engine.Frame(0.06);  // three steps; the destroy is asked for in the first
    // The target was created before the actor, so it gets its FixedUpdate in the first step before
    // the destroy is asked for. Waiting for the end of the frame would have given three
    // t.FixedUpdate lines, one for each step of 0.02.
    EXPECT_THAT(journal.lines, ElementsAre("t.FixedUpdate", "t.OnDisable", "t.OnDestroy"));
}

TEST_F(SceneTest, DestroyingOthersDuringAPassIsSafe) {
    auto actor = SceneObject::Create("Actor")->AddComponent<Actor>();
    auto victim = SceneObject::Create("Victim");
    victim->AddComponent<MomentRecorder>(&journal, "v");
    engine.Frame(0);
    journal.lines.clear();
    // The victim's Update comes later in this very pass; the actor also takes its own object.
    actor->onUpdate = [&] {
        DestroyImmediate(*victim);
        DestroyImmediate(actor->GetSceneObject());
    };
    engine.Frame(0.01);
    // A second frame shows that neither destroyed object is still waiting in a list for a later
    // pass.
    engine.Frame(0.01);
    EXPECT_THAT(journal.lines, ElementsAre("v.OnDisable", "v.OnDestroy"));
    EXPECT_FALSE(actor);
    EXPECT_EQ(scene().ObjectCount(), 0u);
}

// One destroyed at once during a pass takes no moment after it; the others later in the pass
// still take theirs; one added during the pass waits for the next frame.
TEST_F(SceneTest, APassReachesEveryoneElseWhenOneIsDestroyedOrAddedDuringIt) {
    // The victim comes before the actor in the pass, the bystander after it.
    auto victim = SceneObject::Create("Victim");
    victim->AddComponent<MomentRecorder>(&journal, "v");
    auto actor = SceneObject::Create("Actor")->AddComponent<Actor>();
    SceneObject::Create("Bystander")->AddComponent<MomentRecorder>(&journal, "b");
    engine.Frame(0);
    journal.lines.clear();
    actor->onUpdate = [&] {
        DestroyImmediate(*victim);
        // Awake and OnEnable run inside AddComponent, which is why they stand in the journal
        // before b.Update, although the bystander was created earlier.
        SceneObject::Create("Newcomer")->AddComponent<MomentRecorder>(&journal, "n");
    };
    engine.Frame(0);
    EXPECT_THAT(journal.lines, ElementsAre("v.Update", "v.OnDisable", "v.OnDestroy", "n.Awake",
                                           "n.OnEnable", "b.Update", "b.LateUpdate", "b.OnGUI"));
    journal.lines.clear();
    engine.Frame(0);
    // Start comes ahead of the whole Update pass, so n.Start precedes even b.Update. After that
    // the newcomer takes its turn last, in order of creation.
    EXPECT_THAT(journal.lines, ElementsAre("n.Start", "b.Update", "n.Update", "b.LateUpdate",
                                           "n.LateUpdate", "b.OnGUI", "n.OnGUI"));
}

/// Looks at the scene from its OnDestroy.
class Witness : public Behaviour {
  public:
    std::function<void()> onDestroy;

  protected:
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
};

// Many destroys in one pass are carried out together; each OnDestroy still sees the ones before
// it gone, from the parent's children, the roots and the object count alike.
TEST_F(SceneTest, DestroysInOnePassEachSeeTheEarlierOnesGone) {
    auto parent = SceneObject::Create("Parent");
    std::vector<Handle<SceneObject>> children;
    for (const char* name : {"A", "B", "C", "D"})
        children.push_back(SceneObject::Create(name, parent.Get()));
    auto rootA = SceneObject::Create("RootA");
    auto rootB = SceneObject::Create("RootB");
    auto live = children[3];
    std::vector<std::string> seen;
    // Each line holds the names of the parent's children, D's sibling index, the number of roots,
    // RootB's sibling index and the object count.
    auto look = [&] {
        std::string names;
        for (std::size_t i = 0; i < parent->GetTransform().ChildCount(); ++i)
            names += parent->GetTransform().GetChild(i).GetSceneObject().GetName();
        seen.push_back(names + " " + std::to_string(live->GetTransform().GetSiblingIndex()) + " " +
                       std::to_string(scene().Roots().size()) + " " +
                       std::to_string(rootB->GetTransform().GetSiblingIndex()) + " " +
                       std::to_string(scene().ObjectCount()));
    };
    for (auto* object : {&children[0], &children[1], &rootA})
        (*object)->AddComponent<Witness>()->onDestroy = look;
    engine.Frame(0);
    // The requests are carried out in this order. The object being destroyed still counts itself:
    // A sees "ABCD" and seven objects, B sees "BCD" and six, and RootA sees "CD", five objects and
    // still three roots.
    for (auto* object : {&children[0], &children[1], &rootA}) scene().Destroy(**object);
    engine.Frame(0.01);
    // Parent, its four children and two roots: seven objects to begin with.
    EXPECT_THAT(seen, ElementsAre("ABCD 3 3 2 7", "BCD 2 3 2 6", "CD 1 3 2 5"));
    EXPECT_EQ(parent->GetTransform().ChildCount(), 2u);
    EXPECT_EQ(live->GetTransform().GetSiblingIndex(), 1u);
    EXPECT_EQ(rootB->GetTransform().GetSiblingIndex(), 1u);
    // Parent, C, D and RootB remain.
    EXPECT_EQ(scene().ObjectCount(), 4u);
}

TEST_F(SceneTest, DelayedDestroyWaitsForScaledSeconds) {
    auto object = SceneObject::Create("Timed");
    scene().Destroy(*object, 0.5);
    // The delay runs out on the thirtieth frame, which fits frames of a sixtieth of a second: 29 /
    // 60 is about 0.483, still short of 0.5.
    engine.RunFrames(29);
    EXPECT_TRUE(object);
    engine.RunFrames(1);
    EXPECT_FALSE(object);
}

TEST_F(SceneTest, FindingByNameTagAndTypeSeesOnlyActiveObjectsInHierarchyOrder) {
    auto first = SceneObject::Create("First");
    auto hidden = SceneObject::Create("Target", first.Get());
    auto deep = SceneObject::Create("Inner", first.Get());
    auto second = SceneObject::Create("Second");
    auto target = SceneObject::Create("Target", second.Get());
    auto nested = SceneObject::Create("Target", deep.Get());
    hidden->SetActive(false);
    for (auto* object : {hidden.Get(), target.Get(), nested.Get()}) object->SetTag("Enemy");
    nested->AddComponent<MomentRecorder>(&journal, "n");
    target->AddComponent<MomentRecorder>(&journal, "t");

    EXPECT_EQ(scene().Find("Target"), nested);  // depth-first: First/Inner/Target before Second
    EXPECT_EQ(scene().Find("Second/Target"), target);
    EXPECT_FALSE(scene().Find("First/Target")) << "inactive objects are not found";
    EXPECT_FALSE(scene().Find("Nobody"));
    EXPECT_EQ(scene().FindWithTag("Enemy"), nested);
    auto enemies = scene().FindObjectsWithTag("Enemy");
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[1], target);
    EXPECT_EQ(Handle<Component>(scene().FindObjectOfType<MomentRecorder>())->GetName(), "Target");
    EXPECT_EQ(scene().FindObjectsOfType<MomentRecorder>().size(), 2u);
    first->SetActive(false);
    // The nested target is still active itself, but its inactive ancestor hides it, so the search
    // goes on to the one under Second.
    EXPECT_EQ(scene().Find("Target"), target);
    // Unlike the searches, Roots also lists inactive objects.
    EXPECT_THAT(Names(scene().Roots()), ElementsAre("First", "Second"));
}

TEST_F(SceneTest, UnloadKeepsOnlyWhatIsKeptAcrossLoads) {
    LogCapture log;
    auto manager = SceneObject::Create("GameManager");
    auto child = SceneObject::Create("Child", manager.Get());
    auto stage = SceneObject::Create("Stage");
    scene().KeepAcrossLoads(*child);  // keeps its root, with a warning
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GameManager"));
    scene().Unload();
    EXPECT_TRUE(manager);
    EXPECT_TRUE(child);
    EXPECT_FALSE(stage);
}

TEST_F(SceneTest, LoadingMakesEveryObjectBeforeTheFirstAwakeAndAwakesBeforeStarts) {
    class Seeker : public MomentRecorder {
      public:
        using MomentRecorder::MomentRecorder;
        bool sawLater = false;

      protected:
        void Awake() override {
            MomentRecorder::Awake();
            // Looks up a root that comes later in the load, which can succeed only if all the
            // loaded roots are in the scene before the first Awake.
            sawLater = static_cast<bool>(Engine::Current().GetScene().Find("Later"));
        }
    };
    auto old = SceneObject::Create("Old");
    auto first = SceneObject::CreateDetached("Earlier");
    auto seeker = first->AddComponent<Seeker>(&journal, "e");
    auto second = SceneObject::CreateDetached("Later");
    // A child created under a detached parent is detached as well, so its recorder stays silent
    // until the load.
    SceneObject::Create("Child", second.get())->AddComponent<MomentRecorder>(&journal, "l");
    engine.RunFrames(2);
    EXPECT_TRUE(journal.lines.empty()) << "detached objects get no moments";

    // Loading replaces what the scene held, so Old goes.
    scene().Load({first, second});
    EXPECT_FALSE(old);
    EXPECT_TRUE(seeker->sawLater);
    engine.Frame(0);
    EXPECT_THAT(journal.With("e."), ElementsAre("e.Awake", "e.OnEnable", "e.Start", "e.Update",
                                                "e.LateUpdate", "e.OnGUI"));
    // The l recorder is on the later tree, yet its Awake comes before the first tree's Start: the
    // load finishes all Awakes before a frame brings the Starts.
    EXPECT_LT(journal.IndexOf("l.Awake"), journal.IndexOf("e.Start"));
    EXPECT_THAT(Names(scene().Roots()), ElementsAre("Earlier", "Later"));
}

}  // namespace
}  // namespace zindle
