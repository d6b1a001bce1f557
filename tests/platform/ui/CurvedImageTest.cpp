// The curved image's mesh: the picture between two Bézier edges, its texture mapping, and the
// control points as scene files and code set them.

#include "platform/ui/CurvedImage.h"

#include "platform/graphics/RenderSystem.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/system/Application.h"
#include "platform/ui/UiComponentTypes.h"
#include "platform/ui/UiDrawListProvider.h"
#include "support/ScreenPixels.h"
#include "support/UiFixture.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zindle::ui {
namespace {

class CurvedImageTest : public tovrin::test::UiFixture {
  protected:
    /// A 200 × 100 curved image centred on the canvas: its rectangle runs from (−100, −50).
    Handle<CurvedImage> Make(int columns, int rows) {
        auto object = Box("Fish", {0, 0}, {200, 100}, nullptr, false);
        auto image = object->AddComponent<CurvedImage>();
        image->setHorizontalSegments(columns);
        image->setVerticalSegments(rows);
        return image;
    }
    /// The vertex of column i, row j of the grid.
    static glm::vec3 At(CurvedImage& image, int i, int j) {
        // Vertices are stored column by column, rows + 1 to a column, from the bottom up. In a
        // grid of 4 by 2 cells, column 1, row 1 is index 1 * 3 + 1 = 4. The mesh is asked for on
        // each call, so the result follows the latest setters.
        return image.mesh()
            .vertices[static_cast<std::size_t>(i * (image.verticalSegments() + 1) + j)]
            .position;
    }
};

void ExpectNear(glm::vec3 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

TEST_F(CurvedImageTest, AtRestItCoversItsRectangleInAFineGrid) {
    auto image = Make(4, 2);
    const UIMesh& mesh = image->mesh();
    // 4 by 2 cells need 5 * 3 = 15 corners, and two triangles per cell make six indices.
    ASSERT_EQ(mesh.vertices.size(), 15u);
    EXPECT_EQ(mesh.indices.size(), 4u * 2u * 6u);
    ExpectNear(At(*image, 0, 0), {-100, -50}, "bottom left");
    ExpectNear(At(*image, 0, 2), {-100, 50}, "top left");
    ExpectNear(At(*image, 4, 2), {100, 50}, "top right");
    ExpectNear(At(*image, 1, 1), {-50, 0}, "a cell corner inside");
    // Index 7 is column 2, row 1 (2 * 3 + 1), the centre of the grid.
    EXPECT_EQ(mesh.vertices[7].uv0, glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(CurvedImage().horizontalSegments(), 32) << "fine enough to look smooth";
}

TEST_F(CurvedImageTest, TheEdgesFollowTheirCurvesAndTheTextureTheParameter) {
    auto image = Make(2, 1);
    // The flared tail: the right ends pulled in and out.
    image->SetLowerPoint(3, {0.9f, -0.1f});
    image->SetUpperPoint(3, {0.9f, 1.1f});
    // Control points are fractions of the rectangle measured from its bottom left: 0.9 * 200 = 180
    // across and -0.1 * 100 = -10 up.
    ExpectNear(At(*image, 2, 0), {-100 + 180, -50 - 10}, "lower right end");
    ExpectNear(At(*image, 2, 1), {-100 + 180, -50 + 110}, "upper right end");
    // Half way, the lower curve is at (0.4875, −0.0125) of the rectangle.
    ExpectNear(At(*image, 1, 0), {-100 + 97.5f, -50 - 1.25f}, "lower middle");
    ExpectNear(At(*image, 1, 1), {-100 + 97.5f, 50 + 1.25f}, "upper middle");
    // The texture coordinate is the curve parameter, 0.5, and not the bent position 0.4875, so the
    // picture bends along with the edge.
    EXPECT_EQ(image->mesh().vertices[2].uv0, glm::vec2(0.5f, 0.0f));

    auto texture =
        std::make_shared<Texture2D>("fish", 400, 100, std::vector<Rgba8>(400 * 100, Rgba8{}));
    image->setSprite(std::make_shared<Sprite>("fish", texture, Rect{200, 0, 200, 100}));
    // The sprite takes the right half of a 400 wide texture, so u runs from 0.5 to 1 and the
    // middle column gets 0.5 + 0.5 * 0.5 = 0.75.
    EXPECT_EQ(image->mesh().vertices[2].uv0, glm::vec2(0.75f, 0.0f)) << "the sprite's region";
    EXPECT_EQ(image->mesh().vertices[5].uv0, glm::vec2(1.0f, 1.0f));
}

TEST_F(CurvedImageTest, PointsAndSegmentsRefuseWhatTheyCannotTake) {
    CurvedImage image;
    EXPECT_THROW(image.SetLowerPoint(4, {0, 0}), std::out_of_range);
    EXPECT_THROW(image.GetUpperPoint(-1), std::out_of_range);
    // A curve has four points, so index 3 is the last one accepted and a list of two is refused.
    EXPECT_THROW(image.setUpperPoints({{0, 1}, {1, 1}}), std::invalid_argument);
    image.setHorizontalSegments(0);
    // Segment counts are clamped instead of refused: 0 becomes 1, and a huge count becomes the
    // maximum.
    EXPECT_EQ(image.horizontalSegments(), 1);
    image.setVerticalSegments(100000);
    EXPECT_EQ(image.verticalSegments(), CurvedImage::kMaxSegments);

    ComponentRegistry registry;
    RegisterUiComponentTypes(registry);
    SceneFileOptions options;
    // The options hold only a pointer, so the registry has to outlive the load.
    options.registry = &registry;
    auto model = SceneFile::LoadTemplate(
        SceneFile::Parse(R"({"objects": [{"name": "Fish", "rectTransform": {}, "components": [
          {"type": "ZindleEngine.UI.CurvedImage", "fields": {
            "lowerPoints": [[0, 0], [0.3, 0.1], [0.6, 0.1], [0.9, 0.1]],
            "horizontalSegments": 12}}]}]})",
                         "Fish"),
        "Fish.prefab.json", options);
    auto loaded = model->GetComponent<CurvedImage>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetLowerPoint(3), glm::vec2(0.9f, 0.1f));
    // The scene text gives no upper points, so the upper curve keeps its resting end at the top
    // right corner.
    EXPECT_EQ(loaded->GetUpperPoint(3), glm::vec2(1.0f, 1.0f));
    EXPECT_EQ(loaded->horizontalSegments(), 12);
}

// Drawn offscreen: a 200 × 100 picture in the middle of a 400 × 200 screen, its right end bent.
TEST(CurvedImageDrawingTest, TheBentTailReachesPastTheRectangleOrLeavesItsCornerEmpty) {
    Engine engine;
    auto application = std::make_unique<Application>();
    // The screen size matches the offscreen target, so that canvas positions and pixels can be
    // compared one to one.
    application->setScreenSize(400, 200);
    Application::Install(engine, std::move(application));
    RenderSystem& system = RenderSystem::Install(engine, Renderer::CreateOffscreen(400, 200));
    InstallUiDrawing(engine);
    auto canvasObject = SceneObject::Create("Canvas", nullptr, true);
    canvasObject->AddComponent<Canvas>();
    auto fish = SceneObject::Create("Fish", canvasObject.Get(), true);
    static_cast<RectTransform&>(fish->GetTransform()).setSizeDelta({200, 100});
    auto image = fish->AddComponent<CurvedImage>();
    image->setColor({1, 0, 0, 1});
    int frame = 0;
    // Steps one frame so that changed points reach the target, then reads the pixels back. The
    // counter starts at 1 and keeps the optional PNG names apart.
    auto drawn = [&] {
        engine.Step();
        ++frame;
        // PNGs for a look: set TOVRIN_CURVED_IMAGE_PNG to a file name prefix.
        if (const char* prefix = std::getenv("TOVRIN_CURVED_IMAGE_PNG"))
            system.GetRenderer().SaveScreenshot(prefix + std::to_string(frame) + ".png");
        return tovrin::test::ScreenPixels(system.GetRenderer());
    };
    const Rgba8 red{255, 0, 0, 255};
    // Screen rows count from the top: the rectangle spans x 100 … 299, y 50 … 149.
    auto atRest = drawn();
    EXPECT_EQ(atRest.At(298, 51), red) << "the top right corner is covered";
    // Row 45 is five pixels above the top edge at row 50, so nothing is drawn there while the
    // image is at rest.
    EXPECT_NE(atRest.At(298, 45), red);

    image->SetLowerPoint(3, {0.9f, -0.1f});
    image->SetUpperPoint(3, {0.9f, 1.1f});
    auto flared = drawn();
    // The flared end reaches 0.1 * 100 = 10 pixels beyond the rectangle at x = 280. At x = 270 the
    // curve is about 8 pixels out, near row 42, so row 43 is covered.
    EXPECT_EQ(flared.At(270, 43), red) << "the flared end reaches above the rectangle";
    EXPECT_EQ(flared.At(270, 156), red) << "and below it";
    // The right end now stops at 100 + 0.9 * 200 = 280, which leaves x = 295 empty.
    EXPECT_NE(flared.At(295, 100), red) << "but no longer to its right side";

    image->SetLowerPoint(3, {0.9f, 0.1f});
    image->SetUpperPoint(3, {0.9f, 0.9f});
    auto pinched = drawn();
    // Near x = 275 the top edge has sunk about 9 pixels, to row 59 or so, well below row 53.
    EXPECT_NE(pinched.At(275, 53), red) << "the pinched end leaves the corner empty";
    // At x = 200 it has sunk by little more than one pixel, so row 52 is still covered.
    EXPECT_EQ(pinched.At(200, 52), red) << "while the middle keeps its height";
}

}  // namespace
}  // namespace zindle::ui
