/*
 * Checks the mesh an image draws: its shape when partly filled, its texture coordinates for a
 * sprite region, and the handling of fill amounts outside the range. The tests set properties on
 * one 100 x 100 image and measure the mesh with two helpers, one for the area and one for the
 * bounds. Together these pin down a filled shape without fixing how it is cut into triangles.
 */
#include "platform/ui/Image.h"

#include "platform/ui/VertexHelper.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace zindle::ui {
namespace {

// Sums the triangles, each as half the absolute cross product of two edges. The absolute value
// makes the winding irrelevant, and overlapping triangles would count twice, so an overlap shows
// as too much area.
float Area(const UIMesh& mesh) {
    float area = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
        glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
        glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// Smallest rectangle around the vertices. It needs at least one vertex, since the starting limits
// are inverted and would give a meaningless size.
Rect Bounds(const UIMesh& mesh) {
    glm::vec2 lo(std::numeric_limits<float>::max());
    glm::vec2 hi(std::numeric_limits<float>::lowest());
    for (const auto& v : mesh.vertices) {
        lo = glm::min(lo, glm::vec2(v.position));
        hi = glm::max(hi, glm::vec2(v.position));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class ImageTest : public tovrin::test::UiFixture {
  protected:
    void SetUp() override { image = Box("Image", {0, 0}, {100, 100})->GetComponent<Image>(); }
    Handle<Image> image;
};

TEST_F(ImageTest, FilledMeshShrinksWithTheFillAmountFromItsOrigin) {
    using M = Image::FillMethod;
    // The origin's meaning depends on the method: for 0.3 of a horizontal fill, origin 0 covers x
    // from -50 to -20 and origin 1 covers 20 to 50.
    struct Case {
        M method;
        int origin;
        bool clockwise;
        float amount;
        Rect bounds;  // of the filled part in the 100 x 100 rectangle around its centre
    };
    const Case cases[] = {
        {M::Horizontal, 0, true, 0.3f, {-50, -50, 30, 100}},
        {M::Horizontal, 1, true, 0.3f, {20, -50, 30, 100}},
        {M::Vertical, 0, true, 0.6f, {-50, -50, 100, 60}},
        {M::Vertical, 1, true, 0.6f, {-50, -10, 100, 60}},
        {M::Radial360, 0, true, 0.25f, {-50, -50, 50, 50}},
        {M::Radial360, 0, false, 0.25f, {0, -50, 50, 50}},
        {M::Radial360, 2, true, 0.5f, {0, -50, 50, 100}},
        {M::Radial360, 0, true, 1.0f, {-50, -50, 100, 100}},
        {M::Radial180, 0, true, 0.5f, {-50, -50, 50, 100}},
        {M::Radial180, 1, false, 0.5f, {-50, -50, 100, 50}},
        {M::Radial90, 0, true, 0.5f, {-50, -50, 100, 100}},
        {M::Radial90, 2, false, 1.0f, {-50, -50, 100, 100}},
    };
    image->setType(Image::Type::Filled);
    for (const Case& c : cases) {
        std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                           std::to_string(c.origin) + " amount " + std::to_string(c.amount);
        // Every case sets all four fill properties, so nothing carries over from the case before.
        image->setFillMethod(c.method);
        image->setFillOrigin(c.origin);
        image->setFillClockwise(c.clockwise);
        image->setFillAmount(c.amount);
        const UIMesh& mesh = image->mesh();
        // The bounds alone would not do: half of a 90 degree fill, cut along the diagonal, still
        // has the full square as its bounds but covers 5000 of the 10000 units.
        EXPECT_NEAR(Area(mesh), 10000 * c.amount, 1.0f) << what;
        Rect bounds = Bounds(mesh);
        EXPECT_NEAR(bounds.x, c.bounds.x, 1e-2f) << what;
        EXPECT_NEAR(bounds.y, c.bounds.y, 1e-2f) << what;
        EXPECT_NEAR(bounds.width, c.bounds.width, 1e-2f) << what;
        EXPECT_NEAR(bounds.height, c.bounds.height, 1e-2f) << what;
        for (const auto& v : mesh.vertices) {
            // Texture coordinates follow the positions across the whole picture.
            EXPECT_NEAR(v.uv0.x, (v.position.x + 50) / 100, 1e-4f) << what;
            EXPECT_NEAR(v.uv0.y, (v.position.y + 50) / 100, 1e-4f) << what;
        }
    }
}

TEST_F(ImageTest, RadialFillGrowsSteadilyAndNothingIsDrawnAtZero) {
    image->setType(Image::Type::Filled);
    image->setFillMethod(Image::FillMethod::Radial360);
    float previous = 0;
    // Starts above zero, so the first area must already exceed the initial 0. Between the steps
    // growth is required, but no exact area.
    for (float amount = 0.05f; amount <= 1.0f; amount += 0.05f) {
        image->setFillAmount(amount);
        float area = Area(image->mesh());
        EXPECT_GT(area, previous) << amount;
        previous = area;
    }
    // A zero fill must give no geometry at all, not triangles without area.
    image->setFillAmount(0);
    EXPECT_TRUE(image->mesh().empty());
    // Amounts above the range are held at 1.
    image->setFillAmount(7);
    EXPECT_EQ(image->fillAmount(), 1);
    // NaN fails every ordered comparison and could slip through a plain clamp, so it is checked on
    // its own and must count as 0.
    image->setFillAmount(std::nanf(""));
    EXPECT_EQ(image->fillAmount(), 0);
}

TEST_F(ImageTest, SpriteRegionGivesTheTextureCoordinatesAndItsAspectCanBeKept) {
    auto texture = std::make_shared<Texture2D>("sheet", 200, 100, std::vector<Rgba8>(200 * 100));
    // The region covers x from 50 to 150 of a sheet 200 wide, so u runs from 0.25 to 0.75. It has
    // the sheet's full height, so v runs from 0 to 1.
    auto sprite = std::make_shared<Sprite>("icon", texture, Rect{50, 0, 100, 100});
    auto& rect = static_cast<RectTransform&>(image->GetTransform());
    rect.setSizeDelta({200, 100});
    image->setSprite(sprite);
    EXPECT_EQ(image->mainTexture(), texture);
    const UIMesh& mesh = image->mesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.vertices[0].uv0, glm::vec2(0.25f, 0));
    EXPECT_EQ(mesh.vertices[2].uv0, glm::vec2(0.75f, 1));
    EXPECT_EQ(Bounds(mesh), (Rect{-100, -50, 200, 100}));

    image->setPreserveAspect(true);
    // A square sprite in a 200 x 100 rectangle is limited by the height and centred across the
    // width.
    EXPECT_EQ(Bounds(image->mesh()), (Rect{-50, -50, 100, 100})) << "square in the middle";

    auto other = std::make_shared<Sprite>("other", texture, Rect{0, 0, 10, 10});
    // The override wins over the sprite set before. Its 10 x 10 region ends at 10 / 200 = 0.05 and
    // 10 / 100 = 0.1 of the sheet.
    image->setOverrideSprite(other);
    EXPECT_EQ(image->activeSprite(), other);
    EXPECT_EQ(image->mesh().vertices[2].uv0, glm::vec2(0.05f, 0.1f));
    // Takes the size from the active sprite, here the override, and writes it to the rectangle.
    image->SetNativeSize();
    EXPECT_EQ(rect.GetRect().size(), glm::vec2(10, 10));
}

}  // namespace
}  // namespace zindle::ui
