/*
 * Checks how a rect's size and place come from its anchors, pivot, size delta and parent rect, and
 * that results kept between reads are renewed when something they depend on changes. One test uses
 * fixed numbers; the other two run a list of changes on twin trees and compare them. There the
 * order matters: one tree is read before the change, so that it has a result that could go stale,
 * and its twin supplies the expected answer. Each test makes an Engine first, because
 * SceneObject::Create puts objects into its scene.
 */
#include "platform/scene/RectTransform.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zindle {
namespace {

// A null parent makes a root of the scene. The true argument has to give the object a
// RectTransform, since the result of GetComponent is dereferenced without a check.
RectTransform& MakeRect(const char* name, SceneObject* parent = nullptr) {
    auto object = SceneObject::Create(name, parent, true);
    return *object->GetComponent<RectTransform>();
}

TEST(RectTransformTest, KeptRectsFollowEveryChangeOfTheirOwnOrAParentRect) {
    // Rects in the scene are kept between reads; a twin out of the scene works each one out
    // afresh. Every change reaches the kept rects of the object and of the objects below it.
    Engine engine;
    struct Tree {
        Handle<SceneObject> root, other, middle, leaf;
    };
    auto build = [](SceneObject* root) {
        Tree tree;
        tree.root = root->Self();
        tree.other = SceneObject::Create("Other", root, true);
        tree.middle = SceneObject::Create("Middle", root, true);
        tree.leaf = SceneObject::Create("Leaf", tree.middle.Get(), true);
        return tree;
    };
    auto rect = [](const Handle<SceneObject>& object) -> RectTransform& {
        return *object->GetComponent<RectTransform>();
    };
    Tree kept = build(SceneObject::Create("Root", nullptr, true).Get());
    // This pointer must stay in scope for the whole test: the Tree built from it has just handles,
    // which do not keep the detached objects alive.
    auto detachedRoot = SceneObject::CreateDetached("Root", true);
    Tree fresh = build(detachedRoot.get());

    using Change = std::function<void(Tree&)>;
    // The changes add up, because neither tree is rebuilt between them. Moving an entry therefore
    // changes the state that the later ones start from.
    const std::vector<std::pair<const char*, Change>> changes = {
        {"the root resized",
         [&](Tree& t) {
             rect(t.root).setSizeDelta({1000, 800});
         }},
        {"the middle's lower anchor moved",
         [&](Tree& t) {
             rect(t.middle).setAnchorMin({0, 0});
         }},
        {"the middle's upper anchor moved",
         [&](Tree& t) {
             rect(t.middle).setAnchorMax({1, 0.5f});
         }},
        {"the leaf's pivot moved",
         [&](Tree& t) {
             rect(t.leaf).setPivot({0, 1});
         }},
        {"the leaf stretched",
         [&](Tree& t) {
             // The leaf's lower anchor is still at the centre, so its size now takes in half of
             // the middle's, and later changes to the middle show in the leaf's rect as well.
             rect(t.leaf).setAnchorMax({1, 1});
         }},
        {"the middle sized along an axis",
         [&](Tree& t) {
             // The anchors span half of the root's height by now, 0.5 * 800 = 400, so a height of
             // 90 needs a size delta of 90 - 400 = -310.
             rect(t.middle).SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 90);
         }},
        {"the other resized",
         [&](Tree& t) {
             rect(t.other).setSizeDelta({30, 700});
         }},
        {"the middle moved under the other",
         [&](Tree& t) { t.middle->GetTransform().SetParent(&t.other->GetTransform(), false); }},
        {"the middle's placement copied from the root",
         [&](Tree& t) { rect(t.middle).CopyPlacementFrom(rect(t.root)); }},
        {"the leaf moved under the root",
         [&](Tree& t) { t.leaf->GetTransform().SetParent(&t.root->GetTransform(), false); }},
    };
    for (const auto& [change, apply] : changes) {
        for (Tree* tree : {&kept, &fresh})
            for (auto* object : {&tree->root, &tree->other, &tree->middle, &tree->leaf})
                rect(*object).GetRect();  // read before the change, so that it is kept
        apply(kept);
        apply(fresh);
        for (auto member : {&Tree::root, &Tree::other, &Tree::middle, &Tree::leaf})
            EXPECT_EQ(rect(kept.*member).GetRect(), rect(fresh.*member).GetRect())
                << (kept.*member)->GetName() << " after " << change;
    }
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
    // Size is the anchored share of the parent plus the size delta: 1 * 1080 - 80 = 1000 wide and
    // 0.5 * 1920 + 0 = 960 high. With the pivot at the lower left corner, the rect starts at 0, 0.
    EXPECT_EQ(stretched.GetRect(), (Rect{0, 0, 1000, 960}));
    // The anchors' lower left corner is the canvas corner (-540, -960); adding the anchored
    // position (40, 0) gives (-500, -960).
    EXPECT_EQ(stretched.GetLocalPosition(), glm::vec3(-500, -960, 0));

    RectTransform& button = MakeRect("Button", &stretched.GetSceneObject());
    button.setSizeDelta({200, 100});
    button.setAnchoredPosition({10, 20});  // from the centre of the parent rect (default anchors)
    // The centre of the parent rect is (500, 480), and the anchored position adds (10, 20).
    EXPECT_EQ(button.GetLocalPosition(), glm::vec3(510, 500, 0));
    button.SetLocalPosition({500, 480, 3});
    EXPECT_EQ(button.anchoredPosition(), glm::vec2(0, 0));
    EXPECT_EQ(button.GetLocalPosition().z, 3);

    auto corners = button.GetWorldCorners();
    // The button's pivot lies at (-500 + 500, -960 + 480) = (0, -480) in the world, and its 200 by
    // 100 rect reaches 100 and 50 to either side.
    EXPECT_EQ(corners[0], glm::vec3(-100, -530, 3));  // bottom-left
    EXPECT_EQ(corners[2], glm::vec3(100, -430, 3));   // top-right

    // Growing the parent moves and stretches what is anchored to it.
    stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    // The anchors still span the canvas width, so the delta becomes 500 - 1080 = -580.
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
        // The offset from the origin makes the last change, which takes the parent out of the
        // root, show in the leaf's world position.
        root.SetLocalPosition({100, 200, 0});
        RectTransform& parent = MakeRect("Parent", &root.GetSceneObject());
        parent.setSizeDelta({200, 100});
        RectTransform& child = MakeRect("Child", &parent.GetSceneObject());
        // The point is off centre on purpose: a centred one would stay put when the parent is
        // resized. In the 200 by 100 rect it is (-50, 25), which puts the leaf at (55, 232) in the
        // world; at 300 by 50 it is (-75, 12.5), and the leaf goes to (30, 219.5).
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
        // The inverse is read too, so that a kept inverse left behind by a change is noticed even
        // when the forward position is right.
        const glm::vec3 inverseBefore = read.leaf->InverseTransformPoint({0, 0, 0});
        change(*read.parent);
        // Built and changed without a reading in between, so nothing kept from before the change
        // can affect its answer.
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
