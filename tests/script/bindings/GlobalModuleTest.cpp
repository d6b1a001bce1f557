// The global module: the loading screen, the rewarded-video manager and the framework bases.

#include <gtest/gtest.h>

#include <vector>

#include "core/Message.h"
#include "core/View.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "script/bindings/BindingFixture.h"
#include "services/RewardedVideoMgr.h"
#include "ui/LoadingComponent.h"
#include "ui/TipsManager.h"

namespace tovrin {
namespace {

using zindle::SceneObject;
using zindle::lua::ScriptValue;

// A view that keeps what it is told.
class RecordingView : public View {
  public:
    // The text is stored instead of a reference, so the record stays valid after the message
    // itself is gone.
    void OnMessage(const IMessage& message) override { received.push_back(message.ToString()); }
    std::vector<std::string> received;
};

class GlobalModuleTest : public test::BindingFixture {};

TEST_F(GlobalModuleTest, ScriptsDriveTheLoadingScreen) {
    auto root = SceneObject::Create("LoadingRoot", nullptr, true);
    auto text = SceneObject::Create("TextProgress", root, true)->AddComponent<zindle::ui::Text>();
    auto bar = SceneObject::Create("ImgProgress", root, true)->AddComponent<zindle::ui::Image>();
    // Both children exist, under their fixed names, before the component is added. The test never
    // hands them over, so the component has to find them itself.
    auto loading = root->AddComponent<LoadingComponent>();
    scripts.SetGlobal("loading", ScriptValue::FromHandle(loading));
    Eval("loading:SetProgress('Unpacking: 1/3') loading:SetProgressImg(3, 10)");
    EXPECT_EQ(text->text(), "Unpacking: 1/3");
    // The two arguments are the current and the total amount: 3 / 10 fills 0.3 of the bar.
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.3f);
    Eval("loading:CloseLoading()");
    EXPECT_FALSE(root->activeSelf());
    Eval("loading:ShowLoading()");
    EXPECT_TRUE(root->activeSelf());
    // A behaviour found by its registered name is the bound class, with the engine's members.
    EXPECT_TRUE(Eval("local l = ZindleEngine.SceneObject.Find('LoadingRoot')"
                     ":GetComponent('LoadingComponent') return l == loading and l.enabled")
                    .AsBool());
    // The object before the colon is not counted as an argument, hence "got 1" for the single
    // string. The whole message is compared, including the chunk name and line in front.
    EXPECT_EQ(ErrorOf("loading:SetProgressImg('all')"),
              "Test:1: invalid arguments to method: LoadingComponent.SetProgressImg: expected 2 "
              "arguments, got 1");
}

TEST_F(GlobalModuleTest, TheAdvertFlagIsReachedThroughTheClassWideAccessor) {
    // This has to run before the component is created: it shows that the accessor answers nil
    // while there is no manager and does not create one.
    EXPECT_TRUE(Eval("return RewardedVideoMgr.getInstance() == nil").AsBool());
    auto manager = SceneObject::Create("RewardedVideoMgr")->AddComponent<RewardedVideoMgr>();
    // `m` is local and ends with the snippet, whereas `sameInstance` is left global so that C++
    // can read it afterwards. It compares the `instance` property with what getInstance()
    // returned.
    Eval(
        "local m = RewardedVideoMgr.getInstance() m.isAdPlaying = true "
        "sameInstance = RewardedVideoMgr.instance == m");
    EXPECT_TRUE(manager->isAdPlaying);
    EXPECT_TRUE(scripts.GetGlobal("sameInstance").AsBool());
}

TEST_F(GlobalModuleTest, ManagersAndViewsShareTheBases) {
    auto tips = SceneObject::Create("Tips")->AddComponent<TipsManager>();
    auto view = SceneObject::Create("View")->AddComponent<RecordingView>();
    scripts.SetGlobal("tips", ScriptValue::FromHandle(tips));
    scripts.SetGlobal("view", ScriptValue::FromHandle(view));
    // A subclass the scripts do not know reaches them as its nearest bound class.
    EXPECT_TRUE(Eval("return tostring(tips):find('TipsManager') ~= nil and "
                     "tostring(view):find('View') ~= nil")
                    .AsBool());
    // OnMessage is called with and without a body, so the second argument is optional for scripts.
    // Both calls go through the bound View and must still arrive in the override of RecordingView.
    Eval("tips.enabled = false view:OnMessage('UpdateMessage', 'hello') view:OnMessage('StartUp')");
    EXPECT_FALSE(tips->IsEnabled());
    // The expected texts are made by Message itself, so the test depends on the order and content
    // of the messages but not on how they are formatted.
    EXPECT_EQ(view->received, (std::vector<std::string>{
                                  Message("UpdateMessage", "hello").ToString(),
                                  Message("StartUp").ToString(),
                              }));
    // Only the presence of the names is checked: TipsManager sits inside the Quellan table, while
    // Manager and Base are globals.
    EXPECT_TRUE(
        Eval("return Quellan.TipsManager ~= nil and Manager ~= nil and Base ~= nil").AsBool());
}

}  // namespace
}  // namespace tovrin
