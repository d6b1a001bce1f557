// The role-card row, the drag handler that pulls cards out or scrolls, and the drop targets,
// driven by pointer events through the event system.

#include <gtest/gtest.h>

#include "app/ComponentTypes.h"
#include "platform/base/Log.h"
#include "platform/system/Application.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "support/AssetFixtures.h"
#include "support/TempDir.h"
#include "support/UiFixture.h"
#include "ui/CIgnoreRayCast.h"
#include "ui/CPlayedCardOnDrag.h"
#include "ui/CPlayedCardOnDrop.h"
#include "ui/CUIShowCardsPanel.h"

namespace tovrin {
namespace {

using zindle::Handle;
using zindle::SceneObject;

/// A card template: a 100 x 150 root with a canvas group and the widget, and its picture
/// "Icon".
std::string CardPrefab(const std::string& name) {
    // The name is spliced into the references as well as the object. For "RoleCard" the picture
    // resolves to "RoleCard/Icon" and the canvas group to the root "RoleCard", so a template works
    // under whatever name it is given.
    return R"({"objects": [{"name": ")" + name + R"(", "rectTransform": {"sizeDelta": [100, 150]},
      "components": [{"type": "ZindleEngine.UI.CanvasGroup"},
        {"type": "CUIPlayedCharCardWidget", "fields": {
          "RoleIcon": {"ref": ")" +
           name + R"(/Icon"}, "m_CanvasGroup": {"ref": ")" + name + R"("}}}],
      "children": [{"name": "Icon", "rectTransform": {"sizeDelta": [90, 140]},
        "components": [{"type": "ZindleEngine.UI.Image"}]}]}]})";
}

/// A row view spanning canvas x -200 … 200, y 200 … 400 (pivot at its left edge) over a
/// content row laid out left to right, and a drop target at (0, -300) below an area "1".
class CardWidgetsTest : public test::UiFixture {
  protected:
    void SetUp() override {
        // The templates name their components by string, so the types have to be registered before
        // a template is loaded.
        app::RegisterComponentTypes();
        // Reuses an application already installed on the engine and installs one only if there is
        // none.
        auto& application = zindle::Application::HasOn(engine)
                                ? zindle::Application::Of(engine)
                                : zindle::Application::Install(engine);
        // Points resource loading at the temporary directory, so the tests see just the files they
        // write.
        application.setDataPath(data.Str());
        data.Write("Resources/Texture/RO_lv0.png", test::SolidPng(4, 4, {200, 40, 40, 255}));
        // This template is for the floating copy. The one for the row's cards,
        // ArchitectureMapItem, is left to the tests that need it, so the missing-template test can
        // run without it.
        data.Write("Resources/Templates/RoleCard.prefab.json", CardPrefab("RoleCard"));

        view = Box("Row", {-200, 300}, {400, 200});
        static_cast<zindle::RectTransform&>(view->GetTransform()).setPivot({0, 0.5f});
        scroll = view->AddComponent<zindle::ui::ScrollRect>();
        scroll->vertical = false;
        // Without inertia nothing but the snap moves the row after a release, which allows exact
        // comparisons of its position.
        scroll->inertia = false;
        content = Box("Content", {0, 0}, {2000, 150}, view.Get(), false);
        auto& rect = static_cast<zindle::RectTransform&>(content->GetTransform());
        // Anchors and pivot at the left edge make anchoredPosition().x the scroll offset, 0 at the
        // start and negative once scrolled left.
        rect.setAnchorMin({0, 0.5f});
        rect.setAnchorMax({0, 0.5f});
        rect.setPivot({0, 0.5f});
        rect.setAnchoredPosition({0, 0});
        content->AddComponent<zindle::ui::HorizontalLayoutGroup>();
        scroll->content = Handle<zindle::RectTransform>::FromRaw(&rect);
        grid = view->AddComponent<CFixGridRect>();
        grid->content = content;
        grid->scorllRect = scroll;
        // Equal to the card width in CardPrefab, so a snapped row starts at a card's edge.
        grid->setItemWidth(100);

        // The name "1" matters: the drop target takes its area index from its parent's name.
        auto area = Box("1", {0, -300}, {300, 300}, nullptr, false);
        auto targetObject = Box("Target", {0, 0}, {200, 200}, area.Get());
        target = targetObject->AddComponent<CPlayedCardOnDrop>();
        target->containerImage = targetObject->GetComponent<zindle::ui::Image>();
        // A grey of its own, so that going back to the normal colour can be told from the
        // highlight and from a default.
        target->containerImage->setColor({0.3f, 0.3f, 0.3f, 1});
        target->receivingImage = Box("Picture", {0, 0}, {120, 120}, targetObject.Get())
                                     ->GetComponent<zindle::ui::Image>();
        // The normal colour is taken when the target is enabled, as scene data would have it.
        target->SetEnabled(false);
        target->SetEnabled(true);
    }

    /// Adds the panel; its first frame has not run yet.
    Handle<CUIShowCardsPanel> AddPanel() {
        auto panel = view->AddComponent<CUIShowCardsPanel>();
        // The references are set before the engine steps, because the panel fills the content row
        // during its first frame.
        panel->Obj_ScrollViewContent = content;
        panel->m_ScrollRect = scroll;
        panel->m_FixGrid = grid;
        return panel;
    }
    // The template is written before the panel's first frame. Cards come ten per frame, so two
    // steps give the full twenty.
    Handle<CUIShowCardsPanel> PanelWithCards() {
        data.Write("Resources/ArchitectureMapItem.prefab.json", CardPrefab("ArchitectureMapItem"));
        auto panel = AddPanel();
        engine.Step();
        engine.Step();
        return panel;
    }
    /// Canvas point of the first card's picture centre (cards are 100 wide from x -200).
    static glm::vec2 FirstCard() { return {-150, 300}; }
    /// The floating copies under the canvas.
    std::vector<SceneObject*> Copies() const {
        // Searches only the canvas's direct children. The row's cards sit under the content and
        // bear another name, so they are not counted, and a copy already marked as destroyed is
        // skipped although it may still be listed.
        std::vector<SceneObject*> found;
        const auto& transform = canvasObject->GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
            auto& child = transform.GetChild(i).GetSceneObject();
            if (child.GetName() == "RoleCard" && !child.IsDestroyed()) found.push_back(&child);
        }
        return found;
    }
    /// A drag on the first card whose first movement is `firstMove`, then 130 more to the left.
    void ExpectScrollsAndSnaps(glm::vec2 firstMove) {
        // A copy is checked for right after the first movement, since that movement decides
        // between pulling a card out and scrolling.
        auto panel = PanelWithCards();
        Press(FirstCard());
        MoveTo(FirstCard() + firstMove);
        EXPECT_TRUE(Copies().empty()) << "no card comes out";
        // Taken after the first movement, so only the 130 units that follow are measured and the
        // drag threshold does not matter.
        const float began = scroll->content->anchoredPosition().x;
        MoveTo(FirstCard() + firstMove + glm::vec2(-130, 0));
        EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().x, began - 130);
        EXPECT_FLOAT_EQ(CardAlpha(panel, 0), 1.0f);
        EXPECT_FALSE(panel->m_beginDrag);
        Release();
        // From a start of 0 the row stands at -130, 30 past card 1. That is under half a card, so
        // the snap goes back to -100 and not on to -200.
        engine.RunSeconds(0.25);
        EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().x, -100) << "snapped to card 1";
    }
    // at() throws for an index with no card, so a row that was not filled fails clearly.
    float CardAlpha(const Handle<CUIShowCardsPanel>& panel, std::size_t i) const {
        return panel->CardsList.at(i)->m_CanvasGroup->alpha();
    }

    test::TempDir data;
    zindle::TweenSystem& tweens = zindle::TweenSystem::Install(engine);
    Handle<SceneObject> view;
    Handle<zindle::ui::ScrollRect> scroll;
    Handle<SceneObject> content;
    Handle<CFixGridRect> grid;
    Handle<CPlayedCardOnDrop> target;
};

TEST_F(CardWidgetsTest, TwentyCardsAreMadeTenPerFrameFromTheTemplate) {
    data.Write("Resources/ArchitectureMapItem.prefab.json", CardPrefab("ArchitectureMapItem"));
    auto panel = AddPanel();
    engine.Step();
    // Ten cards after one frame shows that creation is spread over frames. The count is a fatal
    // check because the loop further down indexes the list.
    ASSERT_EQ(panel->CardsList.size(), 10u) << "cards 0 to 9 in the first frame";
    engine.Step();
    ASSERT_EQ(panel->CardsList.size(), 20u);
    for (std::size_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        auto& card = panel->CardsList[i];
        EXPECT_EQ(card->GetName(), "ArchitectureMapItem");
        EXPECT_EQ(&card->GetTransform().GetParent()->GetSceneObject(), content.Get());
        // Ids follow the order of creation, so list position i holds entry i from 0 to 19.
        EXPECT_EQ(card->m_uiContent->RoleInfo.ID, static_cast<int>(i));
        EXPECT_TRUE(card->RoleIcon->sprite()) << "the picture Texture/RO_lv0";
        // Exactly one drag handler per picture; a second would handle the same drag twice.
        EXPECT_EQ(card->RoleIcon->GetSceneObject().GetComponents<CPlayedCardOnDrag>().size(), 1u);
    }
    EXPECT_EQ(target->drapAreaIndex, 1) << "from the parent's name";
}

TEST_F(CardWidgetsTest, PrePlacedWidgetsBeyondTheEntriesGoTheRestAreReused) {
    std::vector<Handle<CUIPlayedCharCardWidget>> placed;
    // 25 widgets for 20 entries leave 5 too many. They are removed from the front, so the widget
    // placed sixth, placed[5], becomes card 0.
    for (int i = 0; i < 25; ++i) {
        auto card = Box("Placed" + std::to_string(i), {0, 0}, {100, 150}, content.Get(), false);
        auto widget = card->AddComponent<CUIPlayedCharCardWidget>();
        widget->RoleIcon =
            Box("Icon", {0, 0}, {90, 140}, card.Get())->GetComponent<zindle::ui::Image>();
        placed.push_back(widget);
    }
    auto panel = AddPanel();
    // Assigned before the first frame, so the panel finds the widgets in its list when it starts
    // to fill it.
    panel->CardsList = placed;
    engine.Step();
    ASSERT_EQ(panel->CardsList.size(), 20u);
    // A handle tests false once its object is destroyed, which makes the old handles usable as a
    // check.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(placed[i]) << "the first five are destroyed";
    EXPECT_EQ(panel->CardsList[0], placed[5]);
    // Reused widgets are filled at the same pace as new ones: index 9 has its content after one
    // frame, index 10 has not.
    EXPECT_TRUE(panel->CardsList[9]->m_uiContent);
    EXPECT_FALSE(panel->CardsList[10]->m_uiContent) << "the second ten wait for the next frame";
    engine.Step();
    EXPECT_EQ(panel->CardsList[19]->m_uiContent->RoleInfo.ID, 19);
    EXPECT_EQ(content->GetTransform().ChildCount(), 20u) << "no new card was made";
}

TEST_F(CardWidgetsTest, AMissingCardTemplateIsLoggedAndLeavesTheCardsOut) {
    // Neither this test nor SetUp writes the ArchitectureMapItem template, so loading it fails.
    // The capture starts before the panel's first frame to catch the message.
    zindle::LogCapture log;
    auto panel = AddPanel();
    engine.Step();
    EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, "有误"));
    EXPECT_TRUE(panel->CardsList.empty());
}

TEST_F(CardWidgetsTest, AVerticalDragPullsACardOutAndDropsItsPictureOnALitTarget) {
    auto panel = PanelWithCards();
    // Remembers the colour before the target lights up, for the comparison after the drop.
    const zindle::Color normal = target->containerImage->color();
    Press(FirstCard());
    // 30 down against 4 across makes the movement mostly vertical, which pulls a card out instead
    // of scrolling.
    MoveTo(FirstCard() + glm::vec2(4, -30));  // mostly vertical: the card comes out
    ASSERT_EQ(Copies().size(), 1u);
    // The reference is used only up to the release, which destroys the copy.
    SceneObject& copy = *Copies()[0];
    EXPECT_TRUE(copy.GetComponent<CIgnoreRayCast>());
    // The last sibling draws over the others, so the copy floats above the row and the target.
    EXPECT_EQ(copy.GetTransform().GetSiblingIndex(), canvasObject->GetTransform().ChildCount() - 1);
    EXPECT_FLOAT_EQ(CardAlpha(panel, 0), 0.0f) << "the row's card hides";
    EXPECT_TRUE(panel->m_beginDrag);
    EXPECT_EQ(panel->m_currentDrapChar->ID, 0);

    // The target spans x -100 to 100 and y -400 to -200, so this point is inside it. The copy lies
    // under the pointer too, and its ignore marker is what lets the target be hit.
    MoveTo({10, -290});
    const glm::vec3 world = copy.GetTransform().GetPosition();
    EXPECT_NEAR(world.x, Screen({10, -290}).x, 1e-3f) << "the copy follows the finger";
    EXPECT_NEAR(world.y, Screen({10, -290}).y, 1e-3f);
    EXPECT_EQ(target->containerImage->color(), target->highlightColor) << "the target lights up";
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().x, 0) << "the row did not scroll";

    Release();
    // The drop sets the picture's override sprite to the dragged card's sprite.
    EXPECT_EQ(target->receivingImage->overrideSprite(), panel->CardsList[0]->RoleIcon->sprite());
    EXPECT_EQ(target->containerImage->color(), normal) << "untinted after the drop";
    // Ending the drag has to undo all of its state: the copy goes, the row's card shows again, and
    // the panel forgets both the drag and the dragged role. Otherwise the next drag would start
    // from stale values.
    EXPECT_TRUE(Copies().empty());
    EXPECT_FLOAT_EQ(CardAlpha(panel, 0), 1.0f);
    EXPECT_FALSE(panel->m_beginDrag);
    EXPECT_FALSE(panel->m_currentDrapChar.has_value());
}

TEST_F(CardWidgetsTest, ADropElsewherePutsTheCardBack) {
    auto panel = PanelWithCards();
    Press(FirstCard());
    MoveTo(FirstCard() + glm::vec2(0, -30));
    MoveTo({-100, -300});  // over the target, then away
    // Far outside the target, so the release finds nothing to drop on.
    MoveTo({400, 0});
    EXPECT_EQ(target->containerImage->color(), target->normalColor) << "exit restores";
    Release();
    // Passing over the target must leave no picture behind; only a drop on it sets one.
    EXPECT_FALSE(target->receivingImage->overrideSprite());
    EXPECT_TRUE(Copies().empty());
    EXPECT_FLOAT_EQ(CardAlpha(panel, 0), 1.0f);
}

TEST_F(CardWidgetsTest, AMostlyHorizontalDragScrollsTheRowAndSnaps) {
    // 30 across against 4 down: the horizontal part is larger, so the row scrolls.
    ExpectScrollsAndSnaps({-30, 4});
}

TEST_F(CardWidgetsTest, AnExactlyDiagonalDragScrolls) {
    // Both parts are 20. A tie goes to scrolling, so a card comes out only if the vertical part is
    // strictly larger.
    ExpectScrollsAndSnaps({-20, -20});
}

}  // namespace
}  // namespace tovrin
