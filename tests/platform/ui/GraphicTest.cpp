/*
 * Checks how a graphic builds its mesh and when it builds it again. Each test asks a graphic for
 * its mesh, which passes through the modifiers on the same object in component order, and inspects
 * the vertices. Modifiers that count their calls make rebuilds visible: asking again without a
 * change must not run them. The text test covers the separate flag that says a new picture is
 * needed.
 */
#include "platform/ui/Graphic.h"

#include "platform/base/Log.h"
#include "platform/ui/BaseMeshEffect.h"
#include "platform/ui/Text.h"
#include "platform/ui/VertexHelper.h"
#include "support/UiFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zindle::ui {
namespace {

/// Paints every vertex one colour, or (when `byHeight`) black at the bottom and white at the
/// top, like a vertical gradient.
class Painter : public BaseMeshEffect {
  public:
    explicit Painter(Color32 paint, bool byHeight = false) : paint_(paint), byHeight_(byHeight) {}
    void ModifyMesh(VertexHelper& helper) override {
        // Counted before the check for being active, so the count shows every rebuild, even those
        // where this modifier does nothing.
        ++calls;
        if (!IsActive()) return;
        // The limits start beyond any real position, so the first vertex replaces both.
        float low = 1e9f;
        float high = -1e9f;
        for (const auto& v : helper.vertices()) {
            low = std::min(low, v.position.y);
            high = std::max(high, v.position.y);
        }
        UIVertex vertex;
        for (int i = 0; i < helper.currentVertCount(); ++i) {
            helper.PopulateUIVertex(vertex, i);
            if (byHeight_) {
                // The level is linear in height: for y from -50 to 50 the bottom gets 0, the
                // middle 127 and the top 255. The mesh must have some height, since the range is
                // the divisor.
                auto level =
                    static_cast<std::uint8_t>(255 * (vertex.position.y - low) / (high - low));
                vertex.color = {level, level, level, 255};
            } else {
                vertex.color = paint_;
            }
            helper.SetUIVertex(vertex, i);
        }
    }
    int calls = 0;

  private:
    Color32 paint_;
    bool byHeight_;
};

class GraphicTest : public tovrin::test::UiFixture {
  protected:
    void SetUp() override { box = Box("Box", {0, 0}, {200, 100}); }
    Image& image() { return *box->GetComponent<Image>(); }
    Handle<SceneObject> box;
};

TEST_F(GraphicTest, MeshModifiersRewriteTheMeshInComponentOrder) {
    image().setColor({1, 0, 0, 1});
    EXPECT_EQ(image().mesh().vertices[0].color, (Color32{255, 0, 0, 255}));

    auto green = box->AddComponent<Painter>(Color32{0, 255, 0, 255});
    auto blue = box->AddComponent<Painter>(Color32{0, 0, 255, 255});
    // Both modifiers paint every vertex, so the colour that remains is that of the last one added.
    for (const auto& v : image().mesh().vertices) EXPECT_EQ(v.color, (Color32{0, 0, 255, 255}));
    blue->SetEnabled(false);
    for (const auto& v : image().mesh().vertices) EXPECT_EQ(v.color, (Color32{0, 255, 0, 255}));
    // One call for the mesh read with blue enabled and one for the read after it was disabled.
    EXPECT_EQ(blue->calls, 2) << "a disabled modifier is still asked and declines itself";

    green->SetEnabled(false);
    box->AddComponent<Painter>(Color32{}, true);
    const auto& mesh = image().mesh();
    // Vertices 0 and 3 are the bottom corners, 1 and 2 the top ones.
    EXPECT_EQ(mesh.vertices[0].color, (Color32{0, 0, 0, 255}));
    EXPECT_EQ(mesh.vertices[2].color, (Color32{255, 255, 255, 255}));
}

TEST_F(GraphicTest, MeshIsRebuiltOnlyWhenSomethingChanged) {
    auto painter = box->AddComponent<Painter>(Color32{9, 9, 9, 255});
    image().mesh();
    // The baseline is taken after a first build, so later differences count rebuilds alone.
    int built = painter->calls;
    image().mesh();
    EXPECT_EQ(painter->calls, built) << "nothing changed";

    auto& rect = static_cast<RectTransform&>(box->GetTransform());
    rect.setSizeDelta({300, 100});
    // Vertex 2 is the top right corner, half of 300 x 100 away from the centre.
    EXPECT_EQ(image().mesh().vertices[2].position, glm::vec3(150, 50, 0)) << "rect change seen";
    image().setColor({0, 0, 0, 1});
    image().mesh();
    // One rebuild for the new size and one for the new colour, each made when the mesh was next
    // asked for.
    EXPECT_EQ(painter->calls, built + 2);
    // The tween value is the graphic's own colour in vector form, so setting one changes the
    // other.
    image().SetTweenColor({0, 0, 0, 0.5f});
    EXPECT_EQ(image().color(), Color(0, 0, 0, 0.5f));
    EXPECT_EQ(image().GetTweenColor(), glm::vec4(0, 0, 0, 0.5f));
}

TEST_F(GraphicTest, AThrowingModifierIsLoggedAndTheOthersStillRun) {
    class Broken : public BaseMeshEffect {
      public:
        void ModifyMesh(VertexHelper&) override { throw std::runtime_error("bad modifier"); }
    };
    LogCapture capture;
    // Added before the painter, so the painter's colour in the mesh proves that the work went on
    // after the exception.
    box->AddComponent<Broken>();
    box->AddComponent<Painter>(Color32{1, 2, 3, 4});
    EXPECT_EQ(image().mesh().vertices[0].color, (Color32{1, 2, 3, 4}));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad modifier"));
}

TEST_F(GraphicTest, TextDrawsOneQuadOverItsRectangleForItsPicture) {
    auto label = Box("Label", {0, 0}, {300, 60}, nullptr, false)->AddComponent<Text>();
    label->setText("Unpacking: 3/10");
    label->setColor({1, 1, 0, 1});
    EXPECT_TRUE(label->TakeMaterialDirty());
    // Taking the flag also clears it, so a second call without a change gives false.
    EXPECT_FALSE(label->TakeMaterialDirty());
    const UIMesh& mesh = label->mesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // The quad is centred on the 300 x 60 box and starts at its bottom left corner.
    EXPECT_EQ(mesh.vertices[0].position, glm::vec3(-150, -30, 0));
    EXPECT_EQ(mesh.vertices[2].uv0, glm::vec2(1, 1));
    EXPECT_EQ(mesh.vertices[1].color, (Color32{255, 255, 0, 255}));
    label->setText("Unpacking: 4/10");
    EXPECT_TRUE(label->TakeMaterialDirty()) << "a new text needs a new picture";
}

}  // namespace
}  // namespace zindle::ui
