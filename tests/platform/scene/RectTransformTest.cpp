/*
 * Builds a canvas, a stretched panel and a button, each the parent of the next, and checks how
 * anchors, size delta, pivot and anchored position turn into rects, local positions and world
 * corners. Later steps reuse the rects set before them, so the order matters.
 */
#include "platform/scene/RectTransform.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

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
    // The anchors span 1080 by 960 of the canvas, and -80 leaves a width of 1000. The lower left
    // pivot lies 40 in from the canvas edge: -540 + 40 = -500.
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
    // The anchors still span 1080, so a width of 500 is stored as 500 - 1080 = -580.
    EXPECT_EQ(stretched.sizeDelta().x, -580);
    EXPECT_EQ(button.GetLocalPosition(), glm::vec3(250, 480, 3));
}

}  // namespace
}  // namespace zindle
