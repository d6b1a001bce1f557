// The engine module as scripts use it: scene objects, components by name, transforms, time,
// the application, stored settings, random draws and colours.

#include <gtest/gtest.h>

#include "platform/graphics/Sprite.h"
#include "platform/graphics/Texture2D.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Application.h"
#include "platform/system/StoredSettings.h"
#include "platform/ui/Image.h"
#include "script/bindings/BindingFixture.h"

namespace tovrin {
namespace {

using zindle::SceneObject;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class EngineModuleTest : public test::BindingFixture {};

TEST_F(EngineModuleTest, ScenesBuiltByScriptsAreRealSceneObjects) {
    // A is attached before B, so only SetAsFirstSibling puts B in front. A keeps its local
    // position (1, 2, 0) while the root is moved and turned afterwards, which the world positions
    // below depend on.
    Eval(R"(
        local E = ZindleEngine
        root = E.SceneObject('Root')
        local a, b = E.SceneObject('A'), E.SceneObject('B')
        a.transform:SetParent(root.transform, false)
        b.transform.parent = root.transform
        b.transform:SetAsFirstSibling()
        a.tag = 'Enemy'
        a.transform.localPosition = Vector3(1, 2, 0)
        root.transform.position = Vector3(10, 0, 0)
        root.transform.localEulerAngles = Vector3(0, 0, 90)
        image = a:AddComponent('ZindleEngine.UI.Image')
        image.fillAmount = 0.25
        image.color = Color(1, 0, 0, 0.5)
    )");
    auto root = scene().Find("Root");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->GetTransform().ChildCount(), 2u);
    // Child indices count from zero, in C++ and in scripts alike.
    EXPECT_EQ(root->GetTransform().GetChild(0).GetName(), "B");
    auto a = scene().Find("Root/A");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->CompareTag("Enemy"));
    auto image = a->GetComponent<zindle::ui::Image>();
    ASSERT_TRUE(image);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(image->color(), zindle::Color(1, 0, 0, 0.5f));

    struct Case {
        const char* expression;
        bool expected;
    };
    // The root stands at (10, 0, 0), turned 90 degrees about Z, which takes (x, y) to (-y, x). A's
    // local (1, 2) becomes (-2, 1) and lands at (8, 1); the point (1, 0) becomes (0, 1) and lands
    // at (10, 1); up turns to (-1, 0). Lengths are compared with a small tolerance because the
    // rotation is not exact in floating point.
    const Case cases[] = {
        {"root.transform.childCount == 2 and root.transform:GetChild(1).name == 'A'", true},
        {"root.transform:Find('A'):GetSiblingIndex() == 1", true},
        {"ZindleEngine.SceneObject.Find('Root/A') == image.sceneObject", true},
        {"(image.transform.position - Vector3(8, 1, 0)).magnitude < 1e-4", true},
        {"math.abs(root.transform.eulerAngles.z - 90) < 1e-3", true},
        {"(root.transform:TransformPoint(Vector3(1, 0, 0)) - Vector3(10, 1, 0)).magnitude < 1e-4",
         true},
        {"(root.transform.up - Vector3(-1, 0, 0)).magnitude < 1e-4", true},
        {"image.sceneObject:GetComponent('ZindleEngine.UI.Image') == image", true},
        {"image:GetComponent('ZindleEngine.Transform') == image.transform", true},
        {"image:GetComponent('ZindleEngine.UI.Graphic') == image", true},
        {"image.sceneObject:GetComponent('LoadingComponent') == nil", true},
        {"image.sceneObject:GetComponent('No.Such.Type') == nil", true},
        {"image.color == Color(1, 0, 0, 0.5) and image.isActiveAndEnabled", true},
        {"image.sceneObject:CompareTag('Enemy') and image.tag == 'Enemy'", true},
        {"tostring(image.transform):find('Transform') ~= nil", true},
        {"root.transform:GetChild(0):GetInstanceID() ~= root:GetInstanceID()", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval("return " + std::string(c.expression)).AsBool(), c.expected) << c.expression;
    }
    // Adding an unknown type raises an error that names it, whereas GetComponent above just gives
    // nil for it.
    EXPECT_NE(ErrorOf("root:AddComponent('No.Such.Type')").find("No.Such.Type"), std::string::npos);
    // The root has two children, so index 5 is out of range and raises an error instead of giving
    // nil.
    EXPECT_NE(ErrorOf("root.transform:GetChild(5)"), "no error");

    // A picture passes from one image to another, and nil takes it away again.
    auto texture =
        std::make_shared<zindle::Texture2D>("sheet", 4, 4, std::vector<zindle::Rgba8>(16));
    auto b = scene().Find("Root/B");
    b->AddComponent<zindle::ui::Image>()->setSprite(
        std::make_shared<zindle::Sprite>("look", texture, zindle::Rect{0, 0, 4, 4}));
    // The script carries the sprite as a value from one property to the other without touching its
    // contents.
    Eval("image.sprite = root.transform:Find('B'):GetComponent('ZindleEngine.UI.Image').sprite");
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->GetName(), "look");
    Eval("image.sprite = nil");
    EXPECT_FALSE(image->sprite());
}

TEST_F(EngineModuleTest, DestroyedObjectsReadAsNilAndRectTransformsHaveRectangles) {
    // Three forms of Destroy: at the end of the frame, on nil, which is accepted quietly, and
    // after a delay of one second.
    Eval(R"(
        gone = ZindleEngine.SceneObject('Gone')
        kept = ZindleEngine.SceneObject('Kept')
        ZindleEngine.Object.Destroy(gone)
        ZindleEngine.Object.Destroy(nil)
        ZindleEngine.Object.Destroy(kept, 1.0)
    )");
    EXPECT_TRUE(scene().Find("Gone"));  // at the end of the frame
    engine().RunFrames(1);
    EXPECT_FALSE(scene().Find("Gone"));
    // One frame is far shorter than the delay of one second, so Kept is still there.
    EXPECT_TRUE(scene().Find("Kept"));
    // The script variable still exists, but indexing it gives the message Lua programmers know
    // from a nil value. The prefix is the chunk name the fixture passes and the line within the
    // chunk.
    EXPECT_EQ(ErrorOf("return gone.name"), "Test:1: attempt to index name on a nil value");
    EXPECT_EQ(ErrorOf("gone:SetActive(false)"),
              "Test:1: attempt to index SetActive on a nil value");
    engine().RunSeconds(1.1);
    EXPECT_FALSE(scene().Find("Kept"));

    auto panel = SceneObject::Create("Panel", nullptr, true);
    Eval(
        "panel = ZindleEngine.SceneObject.Find('Panel').transform "
        "panel.sizeDelta = Vector2(200, 100) panel.pivot = Vector2(0, 0)");
    // With the pivot at (0, 0) the rectangle starts at the origin: xMin is 0 and the centre is
    // half the size, (100, 50). A pivot in the middle would give -100 and (0, 0).
    EXPECT_TRUE(Eval("local r = panel.rect return r.width == 200 and r.height == 100 and "
                     "r.xMin == 0 and r.center == Vector2(100, 50)")
                    .AsBool());
}

TEST_F(EngineModuleTest, TimeApplicationAndScreenFollowTheEngine) {
    // The fixture runs no frame of its own, so the count is exactly 3 and the time 3/60 of a
    // second.
    engine().RunFrames(3);
    EXPECT_EQ(Eval("return ZindleEngine.Time.frameCount").AsInteger(), 3);
    EXPECT_NEAR(Eval("return ZindleEngine.Time.deltaTime").AsNumber(), 1.0 / 60, 1e-9);
    EXPECT_NEAR(Eval("return ZindleEngine.Time.time").AsNumber(), 3.0 / 60, 1e-9);
    EXPECT_EQ(Eval("return ZindleEngine.Time.fixedDeltaTime").AsNumber(), 0.02);
    // The scale applies to the next frame: deltaTime halves to 0.5/60, while unscaledDeltaTime
    // stays at 1/60.
    Eval("ZindleEngine.Time.timeScale = 0.5");
    engine().RunFrames(1);
    EXPECT_NEAR(Eval("return ZindleEngine.Time.deltaTime").AsNumber(), 0.5 / 60, 1e-9);
    EXPECT_NEAR(Eval("return ZindleEngine.Time.unscaledDeltaTime").AsNumber(), 1.0 / 60, 1e-9);

    auto& app = zindle::Application::Of(engine());
    EXPECT_TRUE(Eval("local A = ZindleEngine.Application return A.platform == "
                     "ZindleEngine.RuntimePlatform.LinuxPlayer and not A.isEditor and "
                     "not A.isMobilePlatform")
                    .AsBool());
    EXPECT_EQ(Eval("return ZindleEngine.Application.persistentDataPath").AsString(),
              app.persistentDataPath());
    Eval(
        "ZindleEngine.Application.targetFrameRate = 30 "
        "ZindleEngine.Screen.sleepTimeout = ZindleEngine.SleepTimeout.NeverSleep "
        "ZindleEngine.Application.OpenURL('https://example.org/')");
    // Settings made from the script are read back from the engine's Application object, which
    // shows that both sides share one state. It also keeps the last address opened, so the test
    // can check the call.
    EXPECT_EQ(app.targetFrameRate(), 30);
    EXPECT_EQ(app.sleepTimeout(), zindle::SleepTimeout::NeverSleep);
    EXPECT_EQ(app.lastOpenedURL(), "https://example.org/");
    // Packs both sizes into one integer so that a single result carries them: 1080 and 1920 give
    // 10801920. This works as long as the height stays below 10000.
    EXPECT_EQ(
        Eval("return ZindleEngine.Screen.width * 10000 + ZindleEngine.Screen.height").AsInteger(),
        1080 * 10000 + 1920);

    EXPECT_FALSE(engine().QuitRequested());
    // Quit only records the request; the engine object stays usable and the caller decides when to
    // stop.
    Eval("ZindleEngine.Application.Quit()");
    EXPECT_TRUE(engine().QuitRequested());
}

TEST_F(EngineModuleTest, StoredSettingsOutliveTheProcess) {
    // The default given to GetInt or GetString is returned only for missing keys. The results go
    // into a global table because the next chunk checks them.
    Eval(R"(
        local S = ZindleEngine.StoredSettings
        S.SetInt('Tovrin_BackSound', 1)
        S.SetString('udid', 'abc-123')
        S.SetInt('gone', 5)
        S.DeleteKey('gone')
        readBack = { S.GetInt('Tovrin_BackSound'), S.GetString('udid'), S.HasKey('gone'),
                     S.GetInt('missing', 7), S.GetString('missing', 'none') }
    )");
    EXPECT_TRUE(Eval("return readBack[1] == 1 and readBack[2] == 'abc-123' and "
                     "readBack[3] == false and readBack[4] == 7 and readBack[5] == 'none'")
                    .AsBool());
    // A second object on the same file stands in for the next process. The script makes no
    // explicit save call, so its changes, the deletion included, must have reached the file by
    // now.
    zindle::StoredSettings fromDisk(zindle::StoredSettings::Of(engine()).File());
    EXPECT_EQ(fromDisk.GetInt("Tovrin_BackSound"), 1);
    EXPECT_EQ(fromDisk.GetString("udid"), "abc-123");
    EXPECT_FALSE(fromDisk.HasKey("gone"));
    Eval("ZindleEngine.StoredSettings.DeleteAll()");
    EXPECT_FALSE(zindle::StoredSettings::Of(engine()).HasKey("udid"));
}

TEST_F(EngineModuleTest, RandomRangesChooseTheirFormByArgumentKinds) {
    // Two integer arguments draw an integer with the upper end left out, so Range(0, 3) gives 0, 1
    // or 2. One float argument is enough for the float form, which may return both ends. Each flag
    // is joined with `and`, so a single bad draw among the 200 leaves it false. The seed makes a
    // run repeatable.
    auto results = scripts.DoString(R"(
        local R = ZindleEngine.Random
        R.Seed(42)
        local ints, floats, whole = true, true, true
        for _ = 1, 200 do
            local i = R.Range(0, 3)
            ints = ints and math.type(i) == 'integer' and i >= 0 and i < 3
            local f = R.Range(0.0, 1)
            floats = floats and math.type(f) == 'float' and f >= 0 and f <= 1
            local v = R.value
            whole = whole and v >= 0 and v <= 1
        end
        return ints, floats, whole, R.Range(5, 5)
    )");
    EXPECT_TRUE(results.at(0).AsBool());
    EXPECT_TRUE(results.at(1).AsBool());
    EXPECT_TRUE(results.at(2).AsBool());
    // An integer range with equal ends holds no value under the half-open rule; it returns the
    // lower end instead of failing.
    EXPECT_EQ(results.at(3).AsInteger(), 5);
}

}  // namespace
}  // namespace tovrin
