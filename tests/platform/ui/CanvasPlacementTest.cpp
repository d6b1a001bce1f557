// Root canvases are placed by the frame loop: drawing or not, the UI and what hangs under it sit
// in the same place.

#include "platform/ui/CanvasPlacement.h"

#include "platform/graphics/RenderSystem.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDrawListProvider.h"

#include <gtest/gtest.h>

#include <vector>

namespace zindle::ui {
namespace {

Handle<SceneObject> MakeCanvas() {
    auto object = SceneObject::Create("Canvas", nullptr, true);
    object->AddComponent<Canvas>();
    return object;
}

TEST(CanvasPlacementTest, AFramePlacesTheRootCanvasWithNoDrawPassOrEventSystem) {
    Engine engine;
    auto canvas = MakeCanvas();
    auto stage = SceneObject::Create("Stage", canvas.Get(), true);
    ASSERT_FALSE(engine.HasService<RenderSystem>());
    ASSERT_FALSE(engine.HasService<EventSystem>());
    EXPECT_EQ(stage->GetTransform().GetPosition(), glm::vec3(0.0f));
    engine.Step();
    EXPECT_EQ(canvas->GetTransform().GetPosition(), glm::vec3(540, 960, 0));
    EXPECT_EQ(stage->GetTransform().GetPosition(), glm::vec3(540, 960, 0)) << "the screen centre";
    EXPECT_EQ(static_cast<RectTransform&>(canvas->GetTransform()).GetRect().size(),
              glm::vec2(1080, 1920));

    // A canvas made later, by a script in the middle of the game, is placed the same way.
    auto later = MakeCanvas();
    engine.Step();
    EXPECT_EQ(later->GetTransform().GetPosition(), glm::vec3(540, 960, 0));
}

// The world path of a box falling under a canvas, frame by frame.
std::vector<glm::vec3> FallUnderACanvas(bool drawing) {
    Engine engine;
    if (drawing) {
        RenderSystem::Install(engine, Renderer::CreateOffscreen(1080, 1920));
        InstallUiDrawing(engine);
    }
    auto canvas = MakeCanvas();
    auto box = SceneObject::Create("Box", canvas.Get(), true);
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>()->setSize({20, 20});
    std::vector<glm::vec3> path;
    for (int frame = 0; frame < 20; ++frame) {
        engine.Step();
        path.push_back(box->GetTransform().GetPosition());
    }
    return path;
}

TEST(CanvasPlacementTest, ABodyUnderACanvasMovesAlikeWithOrWithoutDrawing) {
    const auto drawn = FallUnderACanvas(true);
    const auto plain = FallUnderACanvas(false);
    ASSERT_EQ(drawn.size(), plain.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "frame " << i);
        EXPECT_EQ(plain[i], drawn[i]);
    }
    EXPECT_NEAR(plain.back().x, 540.0f, 1e-3f);
    EXPECT_LT(plain.back().y, plain.front().y) << "it falls";
}

}  // namespace
}  // namespace zindle::ui
