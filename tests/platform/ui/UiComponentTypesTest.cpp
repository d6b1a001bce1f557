/*
 * Loads one JSON scene through the registered UI component types and checks that its fields,
 * references and enum numbers arrive in the live components. The same scene is then cloned, to see
 * which references move into the copy, and saved and loaded again, to see that nothing is lost.
 * The fixture fills its own registry and hands it to the scene file code through the options, so
 * loading and saving work with the same set of types. Loaded objects are reached either through
 * the returned roots, in file order, or by path in the engine's scene.
 */
#include "platform/ui/UiComponentTypes.h"

#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scenefile/SceneFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

namespace zindle::ui {
namespace {

// References are written as object paths from the root, and enums as plain numbers: renderMode 1
// loads as ScreenSpaceCamera, image type 3 as Filled and movementType 2 as Clamped. The scroll
// view refers to its Content child, which comes later in the text, so a reference cannot be
// resolved at the moment it is read. Changing a name here means changing the paths in the
// references and in the tests.
constexpr const char* kScene = R"({"objects": [
  {"name": "UICamera", "transform": {"position": [0, 0, -100]},
   "components": [{"type": "ZindleEngine.Camera",
                   "fields": {"orthographicSize": 960, "depth": 2, "rect": [0, 0, 1, 0.5]}}]},
  {"name": "Canvas", "rectTransform": {},
   "components": [{"type": "ZindleEngine.UI.Canvas",
                   "fields": {"renderMode": 1, "worldCamera": {"ref": "UICamera"},
                              "sortingOrder": 4}}],
   "children": [
     {"name": "View", "rectTransform": {"sizeDelta": [400, 200]},
      "components": [
        {"type": "ZindleEngine.UI.Image", "fields": {"color": [1, 0, 0], "type": 3,
                                                     "fillAmount": 0.5}},
        {"type": "ZindleEngine.UI.ScrollRect",
         "fields": {"content": {"ref": "Canvas/View/Content"}, "vertical": false,
                    "movementType": 2}}],
      "children": [
        {"name": "Content", "rectTransform": {"sizeDelta": [1000, 200]},
         "components": [{"type": "ZindleEngine.UI.GridLayoutGroup",
                         "fields": {"padding": [1, 2, 3, 4], "cellSize": [50, 60],
                                    "constraint": 1, "constraintCount": 4}}],
         "children": [
           {"name": "Cell", "rectTransform": {},
            "components": [
              {"type": "ZindleEngine.UI.Text", "fields": {"text": "金币", "fontSize": 40}},
              {"type": "ZindleEngine.UI.Button",
               "fields": {"targetGraphic": {"ref": "Canvas/View/Content/Cell"},
                          "interactable": false}}]}]}]}]}
]})";

class UiComponentTypesTest : public ::testing::Test {
  protected:
    // The options keep a pointer to the registry member, so both have to live equally long. The
    // types named in the scene, the camera included, must be known to this registry for the load
    // to work.
    UiComponentTypesTest() {
        RegisterUiComponentTypes(registry);
        options.registry = &registry;
    }
    ComponentRegistry registry;
    SceneFileOptions options;
    Engine engine;
};

TEST_F(UiComponentTypesTest, SceneFilesSetTheRegisteredFields) {
    // Roots come back in the order of the file: the camera is roots[0] and the canvas roots[1].
    auto roots = SceneFile::LoadScene(SceneFile::Parse(kScene, "ui.json"), "ui.json", options);
    auto camera = roots[0]->GetComponent<Camera>();
    // Stops the test here if the camera is missing, since the lines below dereference it.
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->orthographicSize(), 960);
    EXPECT_EQ(camera->rect(), (Rect{0, 0, 1, 0.5f}));
    auto canvas = roots[1]->GetComponent<Canvas>();
    EXPECT_EQ(canvas->renderMode(), Canvas::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera(), camera);
    EXPECT_EQ(canvas->sortingOrder(), 4);

    auto view = engine.GetScene().Find("Canvas/View");
    auto image = view->GetComponent<Image>();
    // The file gives three colour numbers; the alpha it leaves out becomes 1.
    EXPECT_EQ(image->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(image->type(), Image::Type::Filled);
    EXPECT_EQ(image->fillAmount(), 0.5f);
    auto scroll = view->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->content->GetName(), "Content");
    EXPECT_FALSE(scroll->vertical);
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    auto grid = engine.GetScene().Find("Canvas/View/Content")->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->padding(), (RectOffset{1, 2, 3, 4}));
    EXPECT_EQ(grid->cellSize, glm::vec2(50, 60));
    auto cell = engine.GetScene().Find("Canvas/View/Content/Cell");
    EXPECT_EQ(cell->GetComponent<Text>()->text(), "金币");
    EXPECT_FALSE(cell->GetComponent<Button>()->interactable());
    // The reference names the Cell object, not a component; a field that wants a graphic gets the
    // Text found on that object.
    EXPECT_EQ(cell->GetComponent<Button>()->targetGraphic(), cell->GetComponent<Text>());
}

TEST_F(UiComponentTypesTest, ClonesPointTheirReferencesIntoTheCopy) {
    auto roots = SceneFile::LoadScene(SceneFile::Parse(kScene, "ui.json"), "ui.json", options);
    auto view = engine.GetScene().Find("Canvas/View");
    // Clones the view alone, under the same canvas, so the original and the copy stand side by
    // side with equally named children.
    auto copy = Clone(*view, roots[1].Get());
    auto copiedScroll = copy->GetComponent<ScrollRect>();
    ASSERT_TRUE(copiedScroll->content);
    // A reference still pointing at the original Content would be set too, so it is the parentage
    // that tells the two apart.
    EXPECT_TRUE(copiedScroll->content->IsChildOf(copy->GetTransform()));
    // Searches from the copy's own transform, because the scene path used elsewhere also fits the
    // original view.
    auto copiedCell = copy->GetTransform().Find("Content/Cell")->GetSceneObject().Self();
    EXPECT_EQ(copiedCell->GetComponent<Button>()->targetGraphic(),
              copiedCell->GetComponent<Text>());
    EXPECT_EQ(copiedCell->GetComponent<Text>()->text(), "金币");

    // The camera is a separate root and is not part of what is cloned here, so the copied canvas
    // keeps the original camera.
    auto canvasCopy = Clone(*roots[1]);
    EXPECT_EQ(canvasCopy->GetComponent<Canvas>()->worldCamera(), roots[0]->GetComponent<Camera>())
        << "a reference outside the cloned tree stays";
}

// Runs over the registry itself, so a newly registered type is covered without a change here. The
// second half checks the round trip for the types and fields that the scene uses.
TEST_F(UiComponentTypesTest, EveryTypeIsCreatableCopyableAndSavesWhatItLoads) {
    for (const ComponentType* type : registry.Types()) {
        auto component = type->Make();
        auto copy = component->MakeCopy();
        ASSERT_TRUE(copy) << type->FullName() << " cannot be copied";
        // Catches a type that inherits its base's MakeCopy: the copy would exist but be an
        // instance of the base.
        EXPECT_TRUE(type->IsInstance(*copy)) << type->FullName();
    }
    std::vector<Handle<SceneObject>> roots =
        SceneFile::LoadScene(SceneFile::Parse(kScene, "ui.json"), "ui.json", options);
    std::vector<const SceneObject*> saved;
    for (auto& root : roots) saved.push_back(root.Get());
    Json first = SceneFile::Save(saved, options);
    roots = SceneFile::LoadScene(first, "saved.json", options);
    // The pointers still lead to the first load's roots; without clearing, the second save would
    // contain both sets.
    saved.clear();
    for (auto& root : roots) saved.push_back(root.Get());
    // Compares one save with another, not with the source text, so a value the source spells
    // differently, such as a colour without alpha, does not matter.
    EXPECT_EQ(SceneFile::Save(saved, options), first);
}

}  // namespace
}  // namespace zindle::ui
