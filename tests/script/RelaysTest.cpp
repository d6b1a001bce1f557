// The relays on a booted game: pointer events go through the event system to the relays and on
// to script functions; the panel behaviour says goodbye when its panel goes.

#include <gtest/gtest.h>

#include <functional>

#include "assets/ResourceManager.h"
#include "gameplay/MainControl.h"
#include "script/GameEventHandles.h"
#include "script/LuaBehaviour.h"
#include "script/LuaMonoComponent.h"
#include "script/LuaUIEvent.h"
#include "support/GameFixture.h"

namespace tovrin::test {
namespace {

// Points on the screen where a tap reaches the Shop panel's children 'Btn' and 'Plain'.
constexpr glm::vec2 kButton{540, 960};
constexpr glm::vec2 kPlain{540, 1260};

// Script state is shared through Lua globals: `panel` is set here, and each test creates its own
// `journal` table before anything writes to it or Journal() reads it.
class RelaysTest : public GameFixture {
  protected:
    void SetUp() override {
        Boot();
        // The Shop panel opened and parked in `panel`.
        Lua(R"(
            Quellan.LuaHelper.GetPanelManager():CreatePanel('Shop', function(p) panel = p end)
        )");
        // The panel arrives through a callback, so the global stays nil until that has run. A
        // failed assertion in SetUp keeps the test body from running with no panel.
        ASSERT_TRUE(engine().RunUntil([&] { return !scripts().GetGlobal("panel").IsNil(); }, 60))
            << Log();
    }
    // Joins the entries with single spaces; an empty journal gives an empty string, which the
    // tests use to show that nothing was heard.
    std::string Journal() { return Lua("return table.concat(journal, ' ')").AsString(); }
};

TEST_F(RelaysTest, LifeCycleMomentsReachTheFunctionInOrderWithoutAwake) {
    // A moment is written only when it differs from the last entry: Update, Update, FixedUpdate,
    // Update is kept as Update, FixedUpdate, Update.
    Lua(R"(
        journal = {}
        local mono = panel:AddComponent('LuaMonoComponent')
        mono:SetLuaCallback(function(moment)
            if journal[#journal] ~= moment then journal[#journal + 1] = moment end
        end)
    )");
    engine().RunFrames(3);
    Lua("ZindleEngine.Object.Destroy(panel)");
    // Destroy takes effect at the end of a frame, so OnDestroy needs frames to run before the
    // journal is read.
    engine().RunFrames(2);
    // Frames alternate physics steps and updates; collapsed runs keep the order readable.
    const std::string journal = Journal();
    // Searching backwards from position 0 can only match at the very beginning, which makes this a
    // prefix test.
    EXPECT_EQ(journal.rfind("Start ", 0), 0u) << journal;
    EXPECT_NE(journal.find("Update"), std::string::npos) << journal;
    EXPECT_NE(journal.find("FixedUpdate"), std::string::npos) << journal;
    EXPECT_EQ(journal.find("Awake"), std::string::npos) << journal;
    EXPECT_TRUE(journal.ends_with(" OnDestroy")) << journal;
    // Start is known to be first and OnDestroy last, so a count of 2 means that neither turns up
    // again in between.
    EXPECT_EQ(Lua("local n = 0 for _, m in ipairs(journal) do if m == 'Start' or m == 'OnDestroy' "
                  "then n = n + 1 end end return n")
                  .AsInteger(),
              2);
}

TEST_F(RelaysTest, OnlyTheSetPointerFunctionHearsAPress) {
    // `handles` is left global because later chunks use it again. The floor turns a float such as
    // 540.0 into 540 before it is joined to the text.
    Lua(R"(
        journal = {}
        local plain = Util.Child(panel, 'Plain')
        handles = plain:AddComponent('GameEventHandles')
        handles:AddPointerDown(function(data)
            journal[#journal + 1] = 'down@' .. math.floor(data.position.x) .. ',' ..
                math.floor(data.position.y)
        end)
    )");
    Tap(kPlain);
    // The tap also has an up and a click, but their slots are empty and add nothing.
    EXPECT_EQ(Journal(), "down@540,1260");

    // With every slot set, a tap is down, up and click, in that order; RemoveEvent empties them.
    Lua(R"(
        journal = {}
        for _, kind in ipairs({ 'PointerClick', 'PointerDown', 'PointerUp' }) do
            handles['Add' .. kind](handles, function() journal[#journal + 1] = kind end)
        end
    )");
    // Click was registered first yet is heard last, so the order comes from the events and not
    // from the registration. No 'down@' entry appears either: a new pointer function replaces the
    // one in its slot.
    Tap(kPlain);
    EXPECT_EQ(Journal(), "PointerDown PointerUp PointerClick");
    Lua("journal = {} handles:RemoveEvent()");
    Tap(kPlain);
    EXPECT_EQ(Journal(), "");
}

TEST_F(RelaysTest, AButtonRelayKeepsItsFirstFunctionUntilRemoved) {
    // The second AddClick is ignored without an error, unlike GameEventHandles, where the newer
    // function wins. RemoveClick has to come before a different function can be set.
    Lua(R"(
        journal = {}
        local relay = Util.Child(panel, 'Btn'):AddComponent('LuaUIEvent')
        relay:AddClick(function(go) journal[#journal + 1] = 'first:' .. go.name end)
        relay:AddClick(function() journal[#journal + 1] = 'second' end)
        uiEvent = relay
    )");
    Tap(kButton);
    EXPECT_EQ(Journal(), "first:Btn");
    Lua(R"(
        journal = {}
        uiEvent:RemoveClick()
        uiEvent:AddClick(function() journal[#journal + 1] = 'third' end)
    )");
    Tap(kButton);
    EXPECT_EQ(Journal(), "third");
}

TEST_F(RelaysTest, AButtonClickTellsTheLiveStageAfterTheScript) {
    Lua(R"(
        journal = {}
        local relay = Util.Child(panel, 'Btn'):AddComponent('LuaUIEvent')
        relay:AddClick(function() journal[#journal + 1] = 'click' end)
        function OnInterval(n) journal[#journal + 1] = 'event' .. n end
    )");
    // OnInterval is defined already, but with no live stage there is nobody to call it, so the
    // first tap leaves only 'click'.
    ASSERT_FALSE(MainControl::Instance());
    Tap(kButton);
    EXPECT_EQ(Journal(), "click");

    auto stage = zindle::SceneObject::Create("Stage")->AddComponent<MainControl>();
    stage->SetIntervalCallback(scripts().FindFunction("OnInterval"));
    // The stage is checked as the live instance after this frame. The journal is emptied
    // afterwards so that the comparison covers the tap alone.
    engine().RunFrames(1);
    ASSERT_EQ(MainControl::Instance(), stage);
    Lua("journal = {}");
    Tap(kButton);
    // The script's click function runs first, then the stage calls its interval callback with 5.
    EXPECT_EQ(Journal(), "click event5");

    // A failing click function leaves before the stage hears of it.
    Lua(R"(
        journal = {}
        local relay = Util.Child(panel, 'Btn'):GetComponent('LuaUIEvent')
        relay:RemoveClick()
        relay:AddClick(function() journal[#journal + 1] = 'boom' error('broken click') end)
    )");
    // 'boom' is written before the error is raised, which proves that the function ran; the
    // missing 'event5' shows that the error cut the click short. The error does not escape from
    // Tap.
    Tap(kButton);
    EXPECT_EQ(Journal(), "boom");
}

TEST_F(RelaysTest, PanelClicksByNameAndTheirMistakes) {
    // 'Plain' has no button, so its AddClick only logs an error and the chunk runs on; it leaves
    // no entry among the buttons.
    Lua(R"(
        journal = {}
        behaviour = panel:AddComponent('Quellan.LuaBehaviour')
        btn = Util.Child(panel, 'Btn')
        behaviour:AddClick(btn, function(go) journal[#journal + 1] = 'click:' .. go.name end)
        behaviour:AddClick(Util.Child(panel, 'Plain'), function() end)
    )");
    EXPECT_TRUE(
        log.Contains(zindle::LogLevel::Error, "LuaBehaviour.AddClick: Plain has no button"));
    auto behaviour = scripts().GetGlobal("behaviour").As<zindle::Handle<LuaBehaviour>>();
    ASSERT_TRUE(behaviour);
    EXPECT_EQ(behaviour->Buttons().size(), 1u);

    Tap(kButton);
    EXPECT_EQ(Journal(), "click:Btn");
    // Registering a button twice raises a script error, so pcall returns false and the message.
    // The function passed is irrelevant, as it is refused.
    auto duplicate = scripts().DoString("return pcall(behaviour.AddClick, behaviour, btn, print)");
    EXPECT_FALSE(duplicate.at(0).AsBool());
    EXPECT_NE(duplicate.at(1).AsString().find("registered already"), std::string::npos);

    Lua("journal = {} behaviour:RemoveClick(btn)");
    Tap(kButton);
    EXPECT_EQ(Journal(), "");
    // Removal drops the entry as well as the function, so the button could be registered again.
    EXPECT_TRUE(behaviour->Buttons().empty());
}

TEST_F(RelaysTest, ACopyHoldsNoFunctionsAndItsDestructionLeavesTheOriginalsAlone) {
    // Each relay goes on the button `original`, gets a function that writes to the journal,
    // and is copied with its object; the copy sits outside the canvas, so taps reach only the
    // original.
    struct Case {
        // Component name as given to AddComponent from the script.
        const char* relay;
        const char* setUp;  // `relay` is the original's component
        std::function<bool(zindle::SceneObject&)> copyHoldsAFunction;
        // Makes the original's relay call its function after the copy is gone.
        std::function<void()> fire;
        // Everything written from the moment of copying up to the end of `fire`.
        const char* journal;
    };
    // One frame here and the two run while the copy lives make the three Updates expected below. A
    // copy that had kept the function would add Updates of its own. FixedUpdate is filtered out
    // because physics steps do not match frames one to one.
    const auto monoFires = [&] { engine().RunFrames(1); };
    const auto tap = [&] { Tap(kButton); };
    const Case cases[] = {
        {"LuaMonoComponent",
         "relay:SetLuaCallback(function(moment) "
         "  if moment ~= 'FixedUpdate' then journal[#journal + 1] = moment end end)",
         [](zindle::SceneObject& copy) {
             return bool(copy.GetComponent<LuaMonoComponent>()->callback);
         },
         monoFires, "Update Update Update"},
        {"LuaUIEvent", "relay:AddClick(function() journal[#journal + 1] = 'click' end)",
         [](zindle::SceneObject& copy) {
             return bool(copy.GetComponent<LuaUIEvent>()->onClickFuc);
         },
         tap, "click"},
        {"Quellan.LuaBehaviour",
         "relay:AddClick(original, function() journal[#journal + 1] = 'click' end)",
         [](zindle::SceneObject& copy) {
             return !copy.GetComponent<LuaBehaviour>()->Buttons().empty();
         },
         tap, "click"},
        {"GameEventHandles",
         "relay:AddPointerClick(function() journal[#journal + 1] = 'click' end) "
         "relay:AddPointerDown(function() journal[#journal + 1] = 'down' end)",
         [](zindle::SceneObject& copy) {
             auto handles = copy.GetComponent<GameEventHandles>();
             return handles->onPointerClick || handles->onPointerDown || handles->onDrag;
         },
         tap, "down click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relay);
        Lua(std::string("journal = {} original = Util.Child(panel, 'Btn') relay = "
                        "original:AddComponent('") +
            c.relay + "') " + c.setUp);
        // Lets the relay start before copying; the journal is emptied next, so its Start does not
        // count.
        engine().RunFrames(1);
        Lua("journal = {} copy = ZindleEngine.Object.Instantiate(original)");
        auto copy = scripts().GetGlobal("copy").As<zindle::Handle<zindle::SceneObject>>();
        ASSERT_TRUE(copy);
        EXPECT_FALSE(c.copyHoldsAFunction(*copy));
        engine().RunFrames(2);
        // The immediate form destroys the copy before `fire` runs, with no frame in between, so
        // the original is tested right after the destruction.
        Lua("ZindleEngine.Object.DestroyImmediate(copy)");
        c.fire();
        EXPECT_EQ(Journal(), c.journal) << Log();
        // The next case puts its relay on the same button, so this one has to go at once or it
        // would hear the next taps too. Its own OnDestroy may write to the journal, which is why
        // that is emptied last.
        Lua("ZindleEngine.Object.DestroyImmediate(relay) journal = {}");
    }
}

TEST_F(RelaysTest, ADestroyedPanelTellsItsScriptAndUnloadsItsBundle) {
    struct Case {
        const char* bundleName;  // set with SetUseAssetBundleName, or none
        const char* unloaded;
    };
    // Without a set name the bundle follows the panel's own name, Shop giving ui/shop.zindle3d;
    // the name 'other' gives ui/other.zindle3d instead.
    for (const Case& c : {Case{nullptr, "ui/shop.zindle3d"}, Case{"other", "ui/other.zindle3d"}}) {
        SCOPED_TRACE(c.unloaded);
        // The first round destroyed the panel, so the second opens Shop again. `panel` is set to
        // nil first, otherwise the wait would end at once on the old value.
        if (c.bundleName) {
            Lua(R"(
                panel = nil
                Quellan.LuaHelper.GetPanelManager():CreatePanel('Other', function(p) end)
                Quellan.LuaHelper.GetPanelManager():CreatePanel('Shop', function(p) panel = p end)
            )");
            ASSERT_TRUE(
                engine().RunUntil([&] { return !scripts().GetGlobal("panel").IsNil(); }, 60));
        }
        // The behaviour finds the global table ShopPanel by the panel's name and calls its
        // OnDestroy. The table and any bundle name must be in place before Destroy.
        Lua(std::string(R"(
            journal = {}
            ShopPanel = { OnDestroy = function() journal[#journal + 1] = 'goodbye' end }
            local behaviour = panel:AddComponent('Quellan.LuaBehaviour')
        )") +
            (c.bundleName ? "behaviour:SetUseAssetBundleName('" + std::string(c.bundleName) + "')"
                          : std::string()) +
            R"(
            ZindleEngine.Object.Destroy(panel)
        )");
        engine().RunFrames(2);
        EXPECT_EQ(Journal(), "goodbye");
        EXPECT_TRUE(log.Contains(std::string(c.unloaded) + " has been unloaded")) << Log();
        EXPECT_TRUE(log.Contains("~ShopPanel was destroy!"));
    }
}

}  // namespace
}  // namespace tovrin::test
