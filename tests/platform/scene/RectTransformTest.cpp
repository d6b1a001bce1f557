#include "platform/scene/RectTransform.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace zindle {
namespace {

RectTransform& MakeRect(const char* name, SceneObject* parent = nullptr) {
    auto object = SceneObject::Create(name, parent, true);
    return *object->GetComponent<RectTransform>();
}

TEST(RectTransformTest, RectsFollowTheAnchorsOfTheParentRect) {
    Engine engine;
    RectTransform& canvas = MakeRect("Canvas");
    canvas.setSizeDelta({1080, 1920});
    EXPECT_EQ(canvas.GetRect(), (Rect{-540, -960, 1080, 1920})) << "a root uses its own size";

    RectTransform& stretched = MakeRect("Stretched", &canvas.GetSceneObject());
    stretched.setAnchorMin({0, 0});
    stretched.setAnchorMax({1, 0.5f});
    stretched.setSizeDelta({-80, 0});  // 40 in from each side
    stretched.setPivot({0, 0});
    stretched.setAnchoredPosition({40, 0});
    EXPECT_EQ(stretched.GetRect(), (Rect{0, 0, 1000, 960}));
    EXPECT_EQ(stretched.GetLocalPosition(), glm::vec3(-500, -960, 0));

    RectTransform& button = MakeRect("Button", &stretched.GetSceneObject());
    button.setSizeDelta({200, 100});
    button.setAnchoredPosition({10, 20});  // from the centre of the parent rect (default anchors)
    EXPECT_EQ(button.GetLocalPosition(), glm::vec3(510, 500, 0));
    button.SetLocalPosition({500, 480, 3});
    EXPECT_EQ(button.anchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(button.GetLocalPosition().z, 3);

    auto corners = button.GetWorldCorners();
    EXPECT_EQ(corners[0], glm::vec3(-100, -530, 3));  // bottom-left
    EXPECT_EQ(corners[2], glm::vec3(100, -430, 3));   // top-right

    // Growing the parent moves and stretches what is anchored to it.
    stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    EXPECT_EQ(stretched.sizeDelta().x, -580);
    EXPECT_EQ(button.GetLocalPosition(), glm::vec3(250, 480, 3));
}

// A world position is read from matrices kept between changes: every kind of change to a rect
// reaches what hangs below it. Each change is made once after a first reading and once on a
// fresh twin before any reading; both must read the same, and differ from the start.
TEST(RectTransformTest, EveryChangeToARectMovesWhatHangsBelowIt) {
    Engine engine;
    struct Tree {
        RectTransform* parent;
        RectTransform* leaf;
    };
    auto build = [] {
        RectTransform& root = MakeRect("Root");
        root.setSizeDelta({1000, 1000});
        root.SetLocalPosition({100, 200, 0});
        RectTransform& parent = MakeRect("Parent", &root.GetSceneObject());
        parent.setSizeDelta({200, 100});
        RectTransform& child = MakeRect("Child", &parent.GetSceneObject());
        child.setAnchorMin({0.25f, 0.75f});  // a point inside the parent's rect
        child.setAnchorMax({0.25f, 0.75f});
        RectTransform& leaf = MakeRect("Leaf", &child.GetSceneObject());
        leaf.setAnchoredPosition({5, 7});
        return Tree{&parent, &leaf};
    };
    const std::pair<const char*, std::function<void(RectTransform&)>> changes[] = {
        {"sizeDelta",
         [](RectTransform& r) {
             r.setSizeDelta({300, 50});
         }},
        {"pivot",
         [](RectTransform& r) {
             r.setPivot({0, 0});
         }},
        {"anchorMin",
         [](RectTransform& r) {
             r.setAnchorMin({0, 0});
         }},
        {"anchorMax",
         [](RectTransform& r) {
             r.setAnchorMax({1, 1});
         }},
        {"anchoredPosition",
         [](RectTransform& r) {
             r.setAnchoredPosition({30, -40});
         }},
        {"size with anchors",
         [](RectTransform& r) { r.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 400); }},
        {"local position",
         [](RectTransform& r) {
             r.SetLocalPosition({1, 2, 3});
         }},
        {"position",
         [](RectTransform& r) {
             r.SetPosition({-50, 60, 0});
         }},
        {"scale",
         [](RectTransform& r) {
             r.SetLocalScale({2, 3, 1});
         }},
        {"rotation", [](RectTransform& r) { r.SetLocalEulerZ(90); }},
        {"euler angles",
         [](RectTransform& r) {
             r.SetLocalEulerAngles({0, 180, 0});
         }},
        {"rotation in the world", [](RectTransform& r) { r.SetEulerZ(45); }},
        {"parent", [](RectTransform& r) { r.SetParent(nullptr, false); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Tree read = build();
        const glm::vec3 before = read.leaf->GetPosition();
        const glm::vec3 inverseBefore = read.leaf->InverseTransformPoint({0, 0, 0});
        change(*read.parent);
        Tree fresh = build();
        change(*fresh.parent);
        EXPECT_NE(read.leaf->GetPosition(), before);
        EXPECT_EQ(read.leaf->GetPosition(), fresh.leaf->GetPosition());
        EXPECT_NE(read.leaf->InverseTransformPoint({0, 0, 0}), inverseBefore);
        EXPECT_EQ(read.leaf->InverseTransformPoint({0, 0, 0}),
                  fresh.leaf->InverseTransformPoint({0, 0, 0}));
    }
}

}  // namespace
}  // namespace zindle
