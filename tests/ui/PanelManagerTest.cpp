// The panel manager on a booted game, through the scripts' bindings: panels from bundles under
// the UI camera, the main-screen test, the pop-in, weighted picks and delayed calls.

#include "ui/PanelManager.h"

#include <gtest/gtest.h>

#include <set>

#include "core/DefultObjectManager.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "support/GameFixture.h"

namespace tovrin::test {
namespace {

class PanelManagerTest : public GameFixture {
  protected:
    void SetUp() override {
        // The game has to be booted first, because the panel manager and the UI camera are fetched
        // from it below.
        Boot();
        Lua("panels = Quellan.LuaHelper.GetPanelManager() opened = {}");
        // The same manager seen from C++, for flags and calls that the tests check without going
        // through a script.
        panels = AppFacade::Instance().GetManager<PanelManager>(ManagerName::Panel);
        camera = DefultObjectManager::getInstance()->GetGuiCamera();
    }
    /// Opens panels by name with a callback that records each copy; runs until they arrive.
    void Open(const std::string& call) {
        Lua(call);
        // Panels arrive some frames after the request. 20 frames is the allowance, and a panel
        // that has not come by then counts as not delivered.
        engine().RunFrames(20);
    }
    // Names come in sibling order, so comparisons also check where new panels are inserted.
    std::vector<std::string> CameraChildren() {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < camera->GetTransform().ChildCount(); ++i)
            names.push_back(camera->GetTransform().GetChild(i).GetSceneObject().GetName());
        return names;
    }

    zindle::Handle<PanelManager> panels;
    zindle::Handle<zindle::SceneObject> camera;
};

TEST_F(PanelManagerTest, PanelsAreCopiedUnderTheUiCameraAndHandedToTheScript) {
    Open(R"(
        local record = function(p) opened[#opened + 1] = p end
        panels:CreatePanel('Shop', record)
        panels:CreatePanel('Shop', record)
    )");
    ASSERT_EQ(Lua("return #opened").AsInteger(), 2);
    // HudRoot and EffectRoot are there from the boot. The request says 'Shop' and the copy is
    // called ShopPanel, added after them.
    EXPECT_EQ(CameraChildren(),
              (std::vector<std::string>{"HudRoot", "EffectRoot", "ShopPanel", "ShopPanel"}));
    // The flag must be off again once both requests have been answered.
    EXPECT_FALSE(panels->IsLoadPaneling);
    // Index 2 is the first copy, right behind the two fixed roots.
    auto& copy = camera->GetTransform().GetChild(2);
    // x and y belong to the panel's root canvas, which covers the screen.
    EXPECT_EQ(copy.GetLocalPosition().z, 100);
    EXPECT_EQ(copy.GetLocalScale(), glm::vec3(1, 1, 1));
    EXPECT_EQ(copy.GetSceneObject().GetLayer(), 0);
    EXPECT_TRUE(Lua("return opened[1] ~= opened[2] and opened[1].name == 'ShopPanel'").AsBool());

    // ClosePanel destroys the first copy only; a child named exactly Shop stops CreatePanel.
    Lua("panels:ClosePanel('Shop')");
    // The frame lets the destruction take effect before the children are counted.
    engine().Step();
    EXPECT_EQ(CameraChildren(), (std::vector<std::string>{"HudRoot", "EffectRoot", "ShopPanel"}));
    // The check in CreatePanel compares with the bare name 'Shop' and not 'ShopPanel', which is
    // why two copies could be made above.
    zindle::SceneObject::Create("Shop", camera.Get());
    Open("panels:CreatePanel('Shop', function(p) opened[#opened + 1] = p end)");
    // Still 2: the refused request does not run its callback, and it does not leave the loading
    // flag on either.
    EXPECT_EQ(Lua("return #opened").AsInteger(), 2);
    EXPECT_FALSE(panels->IsLoadPaneling);
}

TEST_F(PanelManagerTest, AMissingBundleOrTemplateCallsNothingAndLeavesTheLoadPending) {
    // In the first call the bundle name comes from the panel name and there is no such bundle. The
    // second names the existing 'shop' bundle, which holds no MissingPanel.
    for (const char* call :
         {"panels:CreatePanel('Nowhere', function(p) opened[1] = p end)",
          "panels:CreatePanel('Missing', function(p) opened[1] = p end, 'shop')"}) {
        SCOPED_TRACE(call);
        Open(call);
        EXPECT_EQ(Lua("return #opened").AsInteger(), 0);
        EXPECT_TRUE(panels->IsLoadPaneling);
        // With just HudRoot and EffectRoot under the camera this test is otherwise true, so it is
        // the pending load that makes it false.
        EXPECT_FALSE(Lua("return panels:IsBeMainPanel()").AsBool());
    }
    EXPECT_TRUE(log.Contains("nowhere.zindle3d")) << Log();
    EXPECT_TRUE(
        log.Contains(zindle::LogLevel::Warning, "shop.zindle3d holds no panel MissingPanel"))
        << Log();
}

TEST_F(PanelManagerTest, TheMainScreenTestLooksPastTheFirstThreeChildren) {
    struct Case {
        std::vector<std::pair<const char*, bool>> extra;  // children after HudRoot, EffectRoot
        bool main;
    };
    // HudRoot and EffectRoot hold indices 0 and 1, so the first extra child is at index 2. An
    // active panel at index 3 means this is not the main screen, while a hidden one there is
    // passed over. A hidden MainPanel at index 2 also gives false.
    const std::vector<Case> cases = {
        {{}, true},
        {{{"MainPanel", true}}, true},
        {{{"MainPanel", false}}, false},
        {{{"MainPanel", true}, {"ShopPanel", true}}, false},
        {{{"MainPanel", true}, {"ShopPanel", false}}, true},
        {{{"Other", false}, {"MainPanel", true}}, false},  // MainPanel at index 3 counts
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        std::vector<zindle::Handle<zindle::SceneObject>> made;
        for (auto [name, active] : cases[i].extra) {
            made.push_back(zindle::SceneObject::Create(name, camera.Get()));
            made.back()->SetActive(active);
        }
        EXPECT_EQ(Lua("return panels:IsBeMainPanel()").AsBool(), cases[i].main);
        // Destroyed at once because no frame runs between cases; the next case must start with the
        // two fixed children again.
        for (auto& object : made) engine().GetScene().DestroyImmediate(*object);
    }
}

TEST_F(PanelManagerTest, ThePopInScalesOutBackToItsSizeInAFifthOfASecond) {
    // Script and test hold the same object, so the scale can be read here while a script starts
    // the effect.
    auto panel = zindle::SceneObject::Create("Pop", camera.Get());
    scripts().SetGlobal("pop", zindle::lua::ScriptValue::FromHandle(panel));
    auto scale = [&] { return panel->GetTransform().GetLocalScale(); };

    Lua("pop:SetActive(false) panels:ShowOpenEffect(pop, 2)");
    EXPECT_TRUE(panel->activeSelf());
    // The start scale is set inside the call, before a frame has run.
    EXPECT_EQ(scale(), glm::vec3(0.01f));
    engine().RunFrames(2);  // a sixth of the way
    // The tween lasts 0.2 s and two frames take 1/30 s, a sixth of it. Wide bounds show that it is
    // under way without fixing its curve.
    EXPECT_GT(scale().x, 0.3f);
    EXPECT_LT(scale().x, 1.6f);
    engine().RunFrames(7);  // three quarters: past the end value
    // Nine frames make 0.15 s. A scale above the end value of 2 shows the overshoot before it
    // settles.
    EXPECT_GT(scale().x, 2.0f);
    // A second pop-in completes the first: the new tween starts from its end.
    Lua("panels:ShowOpenEffect(pop, -2)");
    // One frame into the second effect the scale is still close to its start, so a value above 1.5
    // can only follow from 2.
    engine().Step();
    EXPECT_GT(scale().x, 1.5f) << "started from the completed 2, not 0.01";
    engine().RunSeconds(0.25);
    // 0.25 s is more than the tween's 0.2 s. A size of -2 ends at 1 on every axis.
    EXPECT_EQ(scale(), glm::vec3(1, 1, 1));
    Lua("panels:ShowOpenEffect(pop, 0)");
    engine().RunSeconds(0.25);
    // A size of 0 shrinks x and y to nothing while z ends at 1.
    EXPECT_EQ(scale(), glm::vec3(0, 0, 1));
}

TEST_F(PanelManagerTest, WeightedPicksTakeTheHighestScore) {
    struct Case {
        const char* call;
        std::set<std::int64_t> allowed;
        bool allSeen;  // every allowed result shows up in the draws
    };
    // Results count from 1: the only weight in fourth place gives 4. Equal weights of 3 may give 2
    // or 3, and with all weights zero any of the four will do, so that case does not ask to see
    // each one.
    const std::vector<Case> cases = {
        {"panels:GetRandomByWidgets(0, 0, 0, 5)", {4}, true},
        {"panels:GetRandomByWidgets(7, 0, 0, 0)", {1}, true},
        {"panels:GetRandomByWidgets(0, 3, 3, 0)", {2, 3}, true},
        {"panels:GetRandomByWidgets(0, 0, 0, 0)", {1, 2, 3, 4}, false},
        {"panels:GetRandomByNum(1)", {1}, true},
        {"panels:GetRandomByNum(3)", {1, 2, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        std::set<std::int64_t> seen;
        // With even odds, 200 draws make it practically impossible to miss one of two or three
        // results.
        for (int draw = 0; draw < 200; ++draw)
            seen.insert(Lua(std::string("return ") + c.call).AsInteger());
        for (auto value : seen) EXPECT_TRUE(c.allowed.contains(value)) << value;
        if (c.allSeen) {
            EXPECT_EQ(seen, c.allowed);
        }
    }
    for (const char* bad : {"panels:GetRandomByNum(0)", "panels:GetRandomByNum(-1)"}) {
        // pcall returns false as its first value if the call raised an error, which is what a
        // count of zero or less must do.
        auto result =
            scripts().DoString(std::string("return pcall(function() return ") + bad + " end)");
        EXPECT_FALSE(result.at(0).AsBool()) << bad;
    }
    // Three picks from two entries cannot be met, so the call throws instead of returning fewer.
    EXPECT_THROW(panels->GetDatas({1, 2}, {5, 5}, 3), std::invalid_argument);
    // Only the middle entry has a weight, so the single pick is its value, 8.
    EXPECT_EQ(panels->GetDatas({9, 8, 7}, {0, 10, 0}, 1), std::vector<int>{8});
}

TEST_F(PanelManagerTest, TimedCallsComeLaterAndStopOneByOneOrAll) {
    // mark builds a function that appends its name to calls. duringStart is a named field and not
    // a list entry, so it counts neither in #calls nor in table.concat.
    Lua(R"(
        calls = {}
        local function mark(name) return function() calls[#calls + 1] = name end end
        now = panels:StartTimedCall(0, mark('now'))
        calls.duringStart = #calls
        half = panels:StartTimedCall(0.5, mark('half'))
        stopped = panels:StartTimedCall(0.3, mark('stopped'))
        panels:StopTimedCall(stopped)
    )");
    // Even a delay of 0 does not run inside StartTimedCall; the call comes with the next step.
    EXPECT_EQ(Lua("return calls.duringStart").AsInteger(), 0);
    engine().Step();
    EXPECT_EQ(Lua("return table.concat(calls, ' ')").AsString(), "now");
    // 0.6 s passes both the 0.5 s call and the one due at 0.3 s, so the latter's absence shows
    // that it was stopped.
    engine().RunSeconds(0.6);
    EXPECT_EQ(Lua("return table.concat(calls, ' ')").AsString(), "now half");

    Lua(R"(
        calls = {}
        panels:StartTimedCall(0.2, function() calls[#calls + 1] = 'a' end)
        panels:StartTimedCall(0.4, function() calls[#calls + 1] = 'b' end)
        panels:StopAllTimedCalls(nil)
    )");
    // Longer than both delays, so a call that survived would have run by now.
    engine().RunSeconds(0.6);
    EXPECT_EQ(Lua("return #calls").AsInteger(), 0);
}

TEST_F(PanelManagerTest, ResizeKeepsASideGivenAsMinusOneAndShowGuiHidesThePanels) {
    auto window = zindle::SceneObject::Create("Window", camera.Get(), true);
    // The cast relies on the object having been created with a rect transform, as the last
    // argument to Create asks.
    auto& rect = static_cast<zindle::RectTransform&>(window->GetTransform());
    rect.setSizeDelta({400, 200});
    scripts().SetGlobal("window", zindle::lua::ScriptValue::FromHandle(window));
    // -1 leaves the width at 400 and only the height changes. The second call does the reverse and
    // keeps the new height of 300.
    Lua("panels:ResizeImage(window, -1, 300)");
    EXPECT_EQ(rect.sizeDelta(), glm::vec2(400, 300));
    Lua("panels:ResizeImage(window, 120, -1)");
    EXPECT_EQ(rect.sizeDelta(), glm::vec2(120, 300));

    Open("panels:CreatePanel('Shop', function(p) end)");
    // The switch acts on the UI camera's object. Panels are its children, so they disappear and
    // return with it.
    Lua("panels:SetShowGUI(false)");
    EXPECT_FALSE(camera->activeSelf());
    Lua("panels:SetShowGUI(true)");
    EXPECT_TRUE(camera->activeSelf());
}

}  // namespace
}  // namespace tovrin::test
