/*
 * Checks the life of a tip, from the copy made of a template to its removal, by stepping the
 * engine through set times. SetUp builds the root and the template and registers the root,
 * ShowTips then adds copies below it, and Tips finds those copies again by name. The expected
 * schedule is a pop of 0.2 s, a rise of 1 s and a fade of 1 s, each easing out. Tips shown in the
 * same frame run through it side by side, and a scene lacking the expected children gives a logged
 * error and no tip.
 */
#include "ui/TipsManager.h"

#include <gtest/gtest.h>

#include "core/DefultObjectManager.h"
#include "platform/scene/RectTransform.h"
#include "platform/system/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/SystemFixture.h"

namespace tovrin {
namespace {

/// A tips root with a canvas and the inactive template "TipItem" (background image, child
/// "Text"), registered as the scene roots' tips root.
class TipsManagerTest : public test::SystemFixture {
  protected:
    void SetUp() override {
        root = zindle::SceneObject::Create("TipsRoot", nullptr, true);
        root->AddComponent<zindle::ui::Canvas>();
        item = zindle::SceneObject::Create("TipItem", root, true);
        // The alpha of 0.8 differs from the text's full alpha, so the fade test can tell whether
        // each graphic fades from its own starting value.
        item->AddComponent<zindle::ui::Image>()->setColor({0.1f, 0.1f, 0.1f, 0.8f});
        auto& rect = static_cast<zindle::RectTransform&>(item->GetTransform());
        rect.setSizeDelta({300, 80});
        // Size and position are set to values a shown tip must not keep: the first test expects
        // position 0 and the width of the screen.
        rect.setAnchoredPosition({50, -120});
        textObject = zindle::SceneObject::Create("Text", item, true);
        textObject->AddComponent<zindle::ui::Text>();
        item->SetActive(false);
        // The root starts inactive so that the test can see ShowTips activate it.
        root->SetActive(false);
        auto objects =
            zindle::SceneObject::Create("DefultObjectManager")->AddComponent<DefultObjectManager>();
        objects->TipsRoot = root;
        tips = MakeHostObject()->AddComponent<TipsManager>();
    }

    /// The tips under the root, in sibling order.
    std::vector<zindle::SceneObject*> Tips() const {
        std::vector<zindle::SceneObject*> found;
        const auto& transform = root->GetTransform();
        for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
            auto& child = transform.GetChild(i).GetSceneObject();
            // The name leaves out the template, which is a child of the same root, and the second
            // condition leaves out tips that are destroyed but still listed.
            if (child.GetName() == "tempTip" && !child.IsDestroyed()) found.push_back(&child);
        }
        return found;
    }
    static zindle::ui::Text& TextOf(zindle::SceneObject& tip) {
        // The tip must still have its child "Text", since the result of Find is used without a
        // check.
        return *tip.GetTransform().Find("Text")->GetSceneObject().GetComponent<zindle::ui::Text>();
    }

    zindle::Handle<zindle::SceneObject> root;
    zindle::Handle<zindle::SceneObject> item;
    zindle::Handle<zindle::SceneObject> textObject;
    zindle::Handle<TipsManager> tips;
};

TEST_F(TipsManagerTest, ATipPopsRisesFadesAndGoesAtItsTimes) {
    tips->ShowTips("Coins +100");
    EXPECT_TRUE(root->activeSelf()) << "the root is activated";
    ASSERT_EQ(Tips().size(), 1u);
    // This reference and the one to its transform are good until the last frame below, which
    // removes the tip, so nothing reads them after it.
    zindle::SceneObject& tip = *Tips()[0];
    EXPECT_TRUE(tip.activeSelf());
    EXPECT_FALSE(item->activeSelf()) << "the template stays inactive";
    EXPECT_EQ(TextOf(tip).text(), "Coins +100");
    auto& rect = static_cast<zindle::RectTransform&>(tip.GetTransform());
    EXPECT_EQ(rect.GetLocalPosition(), glm::vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(rect.GetRect().width, static_cast<float>(zindle::Screen::width()));
    EXPECT_EQ(rect.GetLocalScale(), glm::vec3(1, 0, 1)) << "it starts flattened";

    // Out-quad is 1 - (1 - t)^2, and halfway through the 0.2 s that is 1 - 0.25 = 0.75.
    engine().Frame(0.1);  // half the pop: out-quad is at 0.75
    EXPECT_NEAR(rect.GetLocalScale().y, 0.75f, 1e-4f);
    engine().Frame(0.1);
    EXPECT_FLOAT_EQ(rect.GetLocalScale().y, 1.0f);
    EXPECT_NEAR(rect.GetLocalPosition().y, 0.0f, 1e-3f);

    // The rise covers 400 units in 1 s with the same easing, so half the time gives 0.75 * 400 =
    // 300.
    engine().Frame(0.5);  // half the rise
    EXPECT_NEAR(rect.GetLocalPosition().y, 300.0f, 0.01f);
    EXPECT_FLOAT_EQ(TextOf(tip).color().a, 1.0f) << "no fade while rising";
    engine().Frame(0.5);
    EXPECT_NEAR(rect.GetLocalPosition().y, 400.0f, 1e-3f);

    // The fade runs from 1.2 s to 2.2 s. Halfway, 0.75 of the alpha is gone: the text is at 0.25
    // and the background at 0.8 * 0.25 = 0.2.
    engine().Frame(0.5);  // half the fade, background and text together
    EXPECT_NEAR(TextOf(tip).color().a, 0.25f, 1e-4f);
    EXPECT_NEAR(tip.GetComponent<zindle::ui::Image>()->color().a, 0.8f * 0.25f, 1e-4f);
    ASSERT_EQ(Tips().size(), 1u);
    engine().Frame(0.5);  // 2.2 s: the fade ends and the tip goes
    EXPECT_TRUE(Tips().empty());
    EXPECT_TRUE(root->activeSelf()) << "the root stays active";
}

TEST_F(TipsManagerTest, TwoTipsInOneFrameShareThePlaceAndTheScheduleTheLaterOnTop) {
    tips->ShowTips("first");
    tips->ShowTips("second");
    auto shown = Tips();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(TextOf(*shown[0]).text(), "first");
    EXPECT_EQ(TextOf(*shown[1]).text(), "second") << "the later one is drawn over";
    // The two frames end at 0.7 s, halfway up, and at 1.2 s, where the rise is complete and both
    // tips stand at 400.
    engine().Frame(0.7);
    engine().Frame(0.5);
    EXPECT_EQ(shown[0]->GetTransform().GetLocalPosition(),
              shown[1]->GetTransform().GetLocalPosition());
    EXPECT_NEAR(shown[1]->GetTransform().GetLocalPosition().y, 400.0f, 1e-3f);
    // One frame of 1 s takes the clock to 2.2 s, the end of the fade for both tips.
    engine().Frame(1.0);
    EXPECT_TRUE(Tips().empty());
}

TEST_F(TipsManagerTest, MissingChildrenAreReportedByNameAndShowNothing) {
    struct Case {
        const char* missing;
        const char* logged;
    };
    // The renamed objects are not restored, so the order matters: the second case runs with both
    // names gone and expects the missing template to be reported.
    for (const Case& c : {Case{"Text", "no child \"Text\""}, Case{"TipItem", "\"TipItem\""}}) {
        SCOPED_TRACE(c.missing);
        if (std::string(c.missing) == "Text") {
            textObject->SetName("Label");
        } else {
            item->SetName("Item");
        }
        tips->ShowTips("lost");
        EXPECT_TRUE(log.Contains(zindle::LogLevel::Error, c.logged));
        EXPECT_TRUE(Tips().empty());
        engine().Frame(0.1);
    }
}

}  // namespace
}  // namespace tovrin
