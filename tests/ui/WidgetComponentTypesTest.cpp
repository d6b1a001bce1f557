/*
 * Loads one scene document that uses the widget components and checks that their fields arrive.
 * The types are registered first, then the text is parsed and loaded into root objects, and the
 * assertions read the components back from those roots. References are checked by comparing the
 * handles with the objects and components they should lead to, both within one object and from
 * parent to child.
 */
#include "ui/WidgetComponentTypes.h"

#include <gtest/gtest.h>

#include "app/ComponentTypes.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scenefile/SceneFile.h"
#include "ui/CFixGridRect.h"
#include "ui/CPlayedCardOnDrop.h"
#include "ui/CUIShowCardsPanel.h"
#include "ui/SZUIRenderQueue.h"
#include "ui/SliderHandler.h"
#include "ui/UIDepth.h"
#include "ui/UIGradient.h"
#include "ui/UISkewImage.h"

namespace tovrin {
namespace {

TEST(WidgetComponentTypesTest, SceneFilesPlaceEveryWidgetWithItsFields) {
    // The document names its components by type strings, so the types have to be registered before
    // the scene is loaded.
    app::RegisterComponentTypes();
    zindle::Engine engine;
    // The field names, odd spellings included, are the keys the loader is given, so they must
    // match the registered ones. "Row" refers to itself and to its own child, and "Target" to
    // itself, so references must also resolve to objects within the same document.
    const auto document = zindle::SceneFile::Parse(R"({"objects": [
      {"name": "Row", "rectTransform": {}, "components": [
        {"type": "ZindleEngine.UI.ScrollRect"},
        {"type": "CFixGridRect", "fields": {"content": {"ref": "Row/Content"},
          "scorllRect": {"ref": "Row"}, "itemWidth": 200}},
        {"type": "CUIShowCardsPanel", "fields": {"Obj_ScrollViewContent": {"ref": "Row/Content"},
          "m_ScrollRect": {"ref": "Row"}, "m_FixGrid": {"ref": "Row"}}},
        {"type": "SZUIRenderQueue", "fields": {"renderQueue": 3100, "runOnlyOnce": true}},
        {"type": "UIDepth", "fields": {"order": 7, "isUI": false}},
        {"type": "TipsComponent"}, {"type": "DUIRayIgnore"}, {"type": "CIgnoreRayCast"},
        {"type": "ShowFPS", "fields": {"UpdateInterval": 1}}],
       "children": [{"name": "Content", "rectTransform": {}}]},
      {"name": "Target", "rectTransform": {}, "components": [
        {"type": "UISkewImage", "fields": {"offsetLeftTop": [70, 0, 0]}},
        {"type": "UIGradient", "fields": {"GradientType": 1, "Offset": 0.25,
          "gradientColorKeys": [[1, 0, 0, 0], [0, 0, 1, 1]], "gradientAlphaKeys": [[1, 0]]}},
        {"type": "CPlayedCardOnDrop", "fields": {"containerImage": {"ref": "Target"},
          "highlightColor": [0, 1, 0, 1]}}]},
      {"name": "Handle", "rectTransform": {}, "components": [
        {"type": "SliderHandler", "fields": {"arrowSize": 8, "distance": 2}}]},
      {"name": "Ring", "rectTransform": {}, "components": [{"type": "ColorNonius"}]}]})",
                                                   "widgets.json");
    auto roots = zindle::SceneFile::LoadScene(document, "widgets.json");
    // The checks below index the roots in the order of the document: Row, Target, Handle, Ring. A
    // wrong count therefore has to end the test here.
    ASSERT_EQ(roots.size(), 4u);
    auto& row = *roots[0];
    auto grid = row.GetComponent<CFixGridRect>();
    EXPECT_FLOAT_EQ(grid->itemWidth, 200);
    EXPECT_EQ(grid->content.Get(), &row.GetTransform().GetChild(0).GetSceneObject());
    EXPECT_TRUE(grid->scorllRect);
    auto panel = row.GetComponent<CUIShowCardsPanel>();
    // The file gives just the object "Row" for this field; the loader has to pick the component on
    // it that fits the field's type.
    EXPECT_EQ(panel->m_FixGrid, grid);
    EXPECT_EQ(panel->Obj_ScrollViewContent, grid->content);
    EXPECT_EQ(row.GetComponent<SZUIRenderQueue>()->renderQueue, 3100);
    EXPECT_TRUE(row.GetComponent<SZUIRenderQueue>()->runOnlyOnce);
    EXPECT_EQ(row.GetComponent<UIDepth>()->order, 7);
    EXPECT_FALSE(row.GetComponent<UIDepth>()->isUI);
    // These four are looked up by type name, which needs no header for them. Just their presence
    // is checked, not the interval given to ShowFPS.
    for (const char* type : {"TipsComponent", "DUIRayIgnore", "CIgnoreRayCast", "ShowFPS"})
        EXPECT_TRUE(std::any_of(row.Components().begin(), row.Components().end(),
                                [&](const auto& c) { return c->TypeName() == type; }))
            << type;
    auto& target = *roots[1];
    EXPECT_EQ(target.GetComponent<UISkewImage>()->OffsetLeftTop(), glm::vec3(70, 0, 0));
    auto gradient = target.GetComponent<UIGradient>();
    // The file holds the number 1 for the type, which must arrive as Horizontal.
    EXPECT_EQ(gradient->GradientType, UIGradient::Type::Horizontal);
    EXPECT_FLOAT_EQ(gradient->Offset, 0.25f);
    EXPECT_EQ(gradient->gradient.colorKeys.size(), 2u);
    auto drop = target.GetComponent<CPlayedCardOnDrop>();
    // The reference names the object, and the image field must end up with its UISkewImage, the
    // graphic found there.
    EXPECT_EQ(drop->containerImage.Get(), target.GetComponent<UISkewImage>().Get());
    EXPECT_EQ(drop->highlightColor, (zindle::Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(roots[2]->GetComponent<SliderHandler>()->arrowSize, 8);
    EXPECT_FLOAT_EQ(roots[2]->GetComponent<SliderHandler>()->distance, 2);
    // The ring is found through its base class Graphic, as the header of ColorNonius is not
    // included here.
    EXPECT_TRUE(roots[3]->GetComponent<zindle::ui::Graphic>());
}

}  // namespace
}  // namespace tovrin
