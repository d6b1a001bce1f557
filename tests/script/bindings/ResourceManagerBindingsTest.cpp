// A script loads templates from a bundle through the registered bundle manager and clones one
// into the scene.

#include <gtest/gtest.h>

#include <filesystem>

#include "assets/ResourceManager.h"
#include "core/AppFacade.h"
#include "core/ManagerName.h"
#include "platform/scene/Scene.h"
#include "script/bindings/BindingFixture.h"
#include "support/AssetFixtures.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;

// Packs a small prefab into a bundle, copies it to the persistent data folder and lets Lua load it
// through the resource manager. The order is fixed: pack, copy, register the manager, initialise
// it from script, and request templates once its callback has run. Loading finishes over later
// frames, so the callbacks leave their results in Lua globals, which C++ reads after running the
// engine. One test follows a template into the scene, the other follows requests made from inside
// a callback.
class ResourceManagerBindingsTest : public test::BindingFixture {
  protected:
    ResourceManagerBindingsTest() : packed(work) { test::AssetHolder::Register(); }

    // `work` must stay declared before `packed`: members are constructed in declaration order, and
    // `packed` is built from it.
    test::TempDir work;
    test::PackedContent packed;
};

TEST_F(ResourceManagerBindingsTest, AScriptLoadsATemplateAndClonesIt) {
    packed.Add("bundles/ui/bag/BagPanel.prefab.json",
               test::HolderPrefab("BagPanel", "texture", "null"));
    packed.Pack();
    fs::copy(packed.StreamingAssets(), persistentData.Path() / "tovrin",
             fs::copy_options::recursive);
    AppFacade::Instance().AddManager<ResourceManager>(ManagerName::Resource);
    // The script looks this object up by name as the parent for the clone, so it must exist before
    // the snippet runs.
    zindle::SceneObject::Create("Panels");

    Eval(R"(
        local res = Quellan.LuaHelper.GetResManager()
        local parent = ZindleEngine.SceneObject.Find('Panels').transform
        res:Initialize('StreamingAssets', function()
            res:LoadTemplate('Bag', 'BagPanel', function(objs)
                template = objs[1]
                copy = ZindleEngine.Object.Instantiate(objs[1], parent)
            end)
            res:LoadTemplate('Bag', { 'BagPanel', 'Missing' }, function(objs)
                second = { first = objs[1], missing = objs[2] == nil }
            end)
        end)
    )");
    // `second` is written by the later of the two requests, so waiting for it is meant to cover
    // the first as well. The limit keeps a lost callback from hanging the test.
    engine().RunUntil([&] { return !scripts.GetGlobal("second").IsNil(); }, 30);
    ASSERT_FALSE(scripts.GetGlobal("second").IsNil());
    // Both requests must yield the same template object, while the clone is a different one. A
    // name that is not in the bundle leaves nil in its own place and does not spoil the entry
    // before it.
    EXPECT_TRUE(Eval("return second.first == template and second.missing and "
                     "copy ~= template and copy.name == 'BagPanel' and "
                     "copy.transform.parent.name == 'Panels' and copy.activeInHierarchy")
                    .AsBool());

    auto panels = scene().Find("Panels");
    // Exactly one child shows that only the clone was put under the parent, not the template too.
    ASSERT_EQ(panels->GetTransform().ChildCount(), 1u);
    auto& clone = panels->GetTransform().GetChild(0).GetSceneObject();
    EXPECT_EQ(clone.GetName(), "BagPanel");
    EXPECT_TRUE(clone.GetComponent<test::AssetHolder>());
    EXPECT_TRUE(clone.GetTransform().Find("Child"));
    EXPECT_EQ(ErrorOf("Quellan.LuaHelper.GetResManager():LoadTemplate('Bag', true, print)"),
              "Test:1: invalid arguments to method: ResourceManager.LoadTemplate: no overload "
              "takes (string, boolean, function); candidates: (string, string, function), "
              "(string, string[], function)");
}

TEST_F(ResourceManagerBindingsTest, ScriptCallbacksThatAskForMoreAreServedInTheSamePass) {
    packed.Add("bundles/ui/bag/BagPanel.prefab.json",
               test::HolderPrefab("BagPanel", "texture", "null"));
    packed.Pack();
    fs::copy(packed.StreamingAssets(), persistentData.Path() / "tovrin",
             fs::copy_options::recursive);
    AppFacade::Instance().AddManager<ResourceManager>(ManagerName::Resource);
    auto res = AppFacade::Instance().GetManager<ResourceManager>(ManagerName::Resource);
    Eval(R"(
        res = Quellan.LuaHelper.GetResManager()
        res:Initialize('StreamingAssets', function() ready = true end)
    )");
    engine().RunUntil([&] { return Eval("return ready").Truthy(); }, 30);
    // The second round queues two requests from within one callback, so the pending list grows by
    // more than one entry while it is being served.
    for (int appended : {1, 2}) {
        SCOPED_TRACE(appended);
        Eval("calls = {}; appended = " + std::to_string(appended) + R"(
            res:LoadTemplate('Bag', { 'BagPanel' }, function(objs)
                calls[#calls + 1] = 'first:' .. objs[1].name
                for i = 1, appended do
                    res:LoadTemplate('Bag', { 'Missing', 'BagPanel' }, function(more)
                        calls[#calls + 1] = 'more' .. i .. ':' .. tostring(more[1]) .. ':' ..
                                            more[2].name
                    end)
                end
            end)
        )");
        engine().RunFrames(20);
        // For two appended requests the full text is
        // "first:BagPanel,more1:nil:BagPanel,more2:nil:BagPanel". The nil is the absent 'Missing'
        // asset, and the order shows that requests are answered in the order they were made.
        std::string expected = "first:BagPanel";
        for (int i = 1; i <= appended; ++i) {
            expected += ",more" + std::to_string(i) + ":nil:BagPanel";
        }
        EXPECT_EQ(Eval("return table.concat(calls, ',')").AsString(), expected);
        EXPECT_FALSE(res->HasPendingRequests("ui/bag.zindle3d"));
    }
    // The count carries over between the rounds: 1 + 1 requests in the first and 1 + 2 in the
    // second make 5. A request adds one, however many names it lists.
    EXPECT_EQ(res->GetLoadedAssetBundle("ui/bag.zindle3d")->m_ReferencedCount, 5);
}

}  // namespace
}  // namespace tovrin
