/*
 * Checks the order in which layout groups run, and that nested fitted sizes settle in a single
 * pass. Recording groups write their object's name into a log held by the fixture, so the order
 * can be compared as a list of names. A pass empties that log, forces the scene's canvases to
 * update and returns what was written; the detached tree has no canvas and is rebuilt directly
 * instead. The fitter test uses real groups and reads the resulting rectangles.
 */
#include "platform/ui/LayoutRebuilder.h"

#include "platform/scene/Scene.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "support/UiFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zindle::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A group that places nothing and notes its object's name each time it lays out.
class RecordingGroup : public LayoutGroup {
  public:
    // The log is borrowed, so the list passed in has to stay valid for as long as the group may be
    // laid out.
    explicit RecordingGroup(std::vector<std::string>* log) : log_(log) {}
    void SetLayout() override { log_->push_back(GetSceneObject().GetName()); }
    glm::vec2 PreferredSize() const override { return {0, 0}; }
    std::string TypeName() const override { return "RecordingGroup"; }
    std::shared_ptr<Component> MakeCopy() const override { return CopyOf(*this); }

  private:
    std::vector<std::string>* log_;
};

class LayoutRebuilderTest : public tovrin::test::UiFixture {
  protected:
    // Clears first, so the returned names come from this update alone. The result is a copy, which
    // a later call leaves untouched.
    std::vector<std::string> Pass() {
        log.clear();
        Canvas::ForceUpdateCanvases(engine.GetScene());
        return log;
    }
    // A null parent stands for the fixture's canvas object, which puts the node where a canvas
    // update reaches it.
    Handle<SceneObject> Node(const std::string& name, SceneObject* parent) {
        return SceneObject::Create(name, parent != nullptr ? parent : canvasObject.Get(), true);
    }
    std::vector<std::string> log;
};

TEST_F(LayoutRebuilderTest, GroupsRunParentsFirstInHierarchyOrderWhateverTheirEnableOrder) {
    // Made and enabled children first, and the later sibling before the earlier one.
    auto a = Node("A", nullptr);
    auto b = Node("B", a.Get());
    auto c = Node("C", nullptr);
    c->AddComponent<RecordingGroup>(&log);
    b->AddComponent<RecordingGroup>(&log);
    auto groupA = a->AddComponent<RecordingGroup>(&log);
    EXPECT_THAT(Pass(), ElementsAre("A", "B", "C"));

    // Moving C to the front changes the order although no component was added or enabled in
    // between.
    c->GetTransform().SetAsFirstSibling();
    EXPECT_THAT(Pass(), ElementsAre("C", "A", "B"));
    // Disabling the group silences A, yet its child B still runs; deactivating the object further
    // down cuts off B as well.
    groupA->SetEnabled(false);
    EXPECT_THAT(Pass(), ElementsAre("C", "B"));
    groupA->SetEnabled(true);
    a->SetActive(false);
    EXPECT_THAT(Pass(), ElementsAre("C")) << "an inactive object's subtree is not laid out";
    a->SetActive(true);
    // B now hangs under C, the first sibling, so it runs right after C and before A.
    b->GetTransform().SetParent(&c->GetTransform());
    EXPECT_THAT(Pass(), ElementsAre("C", "B", "A"));

    auto outside = SceneObject::Create("Outside", nullptr, true);
    outside->AddComponent<RecordingGroup>(&log);
    EXPECT_THAT(Pass(), ElementsAre("C", "B", "A")) << "groups outside any canvas";
    canvas->SetEnabled(false);
    EXPECT_THAT(Pass(), IsEmpty()) << "a disabled canvas";
    canvas->SetEnabled(true);
    // Destroying C takes its child B along, which leaves A alone.
    engine.GetScene().DestroyImmediate(*c);
    EXPECT_THAT(Pass(), ElementsAre("A"));
}

TEST_F(LayoutRebuilderTest, ADetachedTreeIsWalkedInTheSameOrder) {
    auto root = SceneObject::CreateDetached("Root", true);
    auto a = SceneObject::Create("A", root.get(), true);
    auto b = SceneObject::Create("B", a.Get(), true);
    b->AddComponent<RecordingGroup>(&log);
    a->AddComponent<RecordingGroup>(&log);
    // The root carries no group, so the walk has to pass through a plain object to reach A and B.
    LayoutRebuilder::Rebuild(root->GetTransform());
    EXPECT_THAT(log, ElementsAre("A", "B"));
}

TEST_F(LayoutRebuilderTest, NestedFittersSizeInnerContentBeforeOuterInOnePass) {
    // The outer column is made (and listed) before the inner row it fits around.
    auto outer = Node("Outer", nullptr);
    auto column = outer->AddComponent<VerticalLayoutGroup>();
    // The last two paddings count towards the height: the row's 50 plus 10 and 10 gives the 70
    // expected below, while the width gains nothing.
    column->setPadding({0, 0, 10, 10});
    auto outerFit = outer->AddComponent<ContentSizeFitter>();
    outerFit->horizontalFit = outerFit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto inner = Node("Inner", outer.Get());
    // Three cells 100 wide with two gaps of 10 make 3 * 100 + 2 * 10 = 320.
    inner->AddComponent<HorizontalLayoutGroup>()->spacing = 10;
    auto innerFit = inner->AddComponent<ContentSizeFitter>();
    innerFit->horizontalFit = innerFit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) {
        auto child = Node("Cell" + std::to_string(i), inner.Get());
        static_cast<RectTransform&>(child->GetTransform()).setSizeDelta({100, 50});
    }
    // A single pass has to do: if the outer fitter measured before the inner row had its 320 x 50,
    // it would fit around the row's old rectangle.
    Pass();
    auto& innerRect = static_cast<RectTransform&>(inner->GetTransform());
    auto& outerRect = static_cast<RectTransform&>(outer->GetTransform());
    EXPECT_FLOAT_EQ(innerRect.GetRect().width, 320);
    EXPECT_FLOAT_EQ(innerRect.GetRect().height, 50);
    EXPECT_FLOAT_EQ(outerRect.GetRect().width, 320) << "fitted around the already fitted row";
    EXPECT_FLOAT_EQ(outerRect.GetRect().height, 70);
}

}  // namespace
}  // namespace zindle::ui
