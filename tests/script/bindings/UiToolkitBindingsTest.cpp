// The UI toolkit from scripts: button click listeners, canvas groups, layout groups placing
// children, scroll views, and refusals of values the toolkit does not have.

#include <gtest/gtest.h>

#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "script/bindings/BindingFixture.h"

namespace tovrin {
namespace {

// Builds small user interfaces from scripts and checks that the toolkit behaves as the scripts
// asked. Objects are made either by the script itself or in C++ and handed over as globals;
// scripts then add components by name and set their properties. Results are read back through
// script expressions, except for the layout, which is measured on the C++ transform. Values
// outside an enumeration or range must raise a script error whose text says what was wrong.
class UiToolkitBindingsTest : public test::BindingFixture {
  protected:
    // Puts "return" in front, so the argument has to be an expression and not a statement.
    bool Check(const std::string& expression) { return Eval("return " + expression).AsBool(); }
};

TEST_F(UiToolkitBindingsTest, ButtonListenersComeAndGoAndOutliveNoButton) {
    // AddListener returns what RemoveListener takes. Invoke reaches both listeners in the order
    // they were added; the first is then removed, so the press adds one more 'second', giving
    // three entries.
    Eval(R"(
        local E = ZindleEngine
        local o = E.SceneObject('Ok')
        button = o:AddComponent('ZindleEngine.UI.Button')
        Clicks = {}
        first = button.onClick:AddListener(function() Clicks[#Clicks + 1] = 'first' end)
        button.onClick:AddListener(function() Clicks[#Clicks + 1] = 'second' end)
        button.onClick:Invoke()
        button.onClick:RemoveListener(first)
        button:Press()
    )");
    EXPECT_EQ(Eval("return table.concat(Clicks, ',')").AsString(), "first,second,second");
    EXPECT_TRUE(Check("button.onClick.listenerCount == 1 and button.interactable"));
    // The count stays at 3 because Press respects interactable.
    Eval("button.interactable = false; button:Press()");
    EXPECT_EQ(Eval("return #Clicks").AsInteger(), 3)
        << "a button that cannot be used is not pressed";
    // The script keeps the event itself, so it can still be called after its button is gone. That
    // call has to end in a script error that says so.
    Eval("held = button.onClick; ZindleEngine.Object.DestroyImmediate(button.sceneObject)");
    EXPECT_NE(ErrorOf("held:Invoke()").find("destroyed"), std::string::npos);
}

TEST_F(UiToolkitBindingsTest, LayoutGroupsPlaceTheChildrenScriptsGiveThem) {
    // Scripts make UI objects from templates; these stand in for a template's.
    auto column = zindle::SceneObject::Create("Column", nullptr, true);
    // The rows are named from 1, but the script's GetChild counts from 0.
    for (int i = 1; i <= 3; ++i)
        zindle::SceneObject::Create("Row" + std::to_string(i), column.Get(), true);
    auto grid = zindle::SceneObject::Create("Grid", nullptr, true);
    scripts.SetGlobal("root", zindle::lua::ScriptValue::FromHandle(column));
    scripts.SetGlobal("gridObject", zindle::lua::ScriptValue::FromHandle(grid));
    // The padding is filled in before it is assigned to the group. The forced rebuild at the end
    // places the rows within this call, so no frame has to run before they are measured.
    Eval(R"(
        local E, UI = ZindleEngine, ZindleEngine.UI
        root.transform.sizeDelta = Vector2(200, 400)
        column = root:AddComponent('ZindleEngine.UI.VerticalLayoutGroup')
        column.spacing = 10
        local padding = UI.RectOffset()
        padding.top = 20
        column.padding = padding
        column.childAlignment = UI.TextAlignment.UpperCenter
        for i = 0, 2 do root.transform:GetChild(i).sizeDelta = Vector2(100, 50) end
        UI.LayoutRebuilder.ForceRebuildLayoutImmediate(root.transform)
    )");
    auto third = scene().Find("Column/Row3");
    ASSERT_TRUE(third);
    // static_cast checks nothing at run time, so the row found here must really have a
    // RectTransform. In the sum below, 25 is half the height of the third row: the position is
    // that of the row's middle, -165, negative because y falls from the top.
    const auto& rect = static_cast<const zindle::RectTransform&>(third->GetTransform());
    // From the top: 20 of padding, two rows of 50 and two gaps of 10; centred across.
    EXPECT_NEAR(rect.anchoredPosition().y, -(20 + 2 * 60 + 25), 1e-3f);
    EXPECT_TRUE(Check("column.padding.top == 20 and column.spacing == 10"));

    // A number that is no member of the enumeration is refused when it is assigned, not later when
    // the layout runs.
    EXPECT_NE(ErrorOf("column.childAlignment = 12").find("unknown alignment 12"),
              std::string::npos);
    Eval("grid = gridObject:AddComponent('ZindleEngine.UI.GridLayoutGroup')");
    EXPECT_NE(ErrorOf("grid.constraint = 5").find("unknown constraint 5"), std::string::npos);
    // Zero is the nearest value below the allowed range.
    EXPECT_NE(ErrorOf("grid.constraintCount = 0").find("1 or more"), std::string::npos);
    Eval(
        "grid.constraint = ZindleEngine.UI.GridConstraint.FixedColumnCount; grid.cellSize = "
        "Vector2(30, 40)");
    // Enumeration members are plain numbers to a script: FixedColumnCount reads back as 1.
    EXPECT_TRUE(Check("grid.constraint == 1 and grid.cellSize.y == 40"));
}

TEST_F(UiToolkitBindingsTest, CanvasGroupsAndScrollViewsTakeTheirSettings) {
    auto panel = zindle::SceneObject::Create("Panel", nullptr, true);
    scripts.SetGlobal("o", zindle::lua::ScriptValue::FromHandle(panel));
    // The canvas is added to an object without a parent, which is why it reports itself as a root
    // canvas below.
    Eval(R"(
        local E, UI = ZindleEngine, ZindleEngine.UI
        canvas = o:AddComponent('ZindleEngine.UI.Canvas')
        canvas.sortingOrder = 7
        canvas.renderMode = UI.RenderMode.ScreenSpaceOverlay
        group = o:AddComponent('ZindleEngine.UI.CanvasGroup')
        group.alpha = 0.5
        group.blocksRaycasts = false
        scroll = o:AddComponent('ZindleEngine.UI.ScrollRect')
        scroll.movementType = UI.MovementType.Clamped
        scroll.horizontal = false
        listener = scroll.onValueChanged:AddListener(function(position) end)
    )");
    EXPECT_TRUE(Check("canvas.sortingOrder == 7 and canvas.isRootCanvas"));
    EXPECT_TRUE(Check("group.alpha == 0.5 and not group.blocksRaycasts"));
    EXPECT_TRUE(Check("scroll.movementType == ZindleEngine.UI.MovementType.Clamped"));
    // Turning horizontal off leaves vertical at its default, which is on.
    EXPECT_TRUE(Check("not scroll.horizontal and scroll.vertical"));
    // The same call is made twice on purpose: removal answers true while the listener is
    // registered and false once it is gone, so these two lines cannot change places.
    EXPECT_TRUE(Check("scroll.onValueChanged:RemoveListener(listener)"));
    EXPECT_FALSE(Check("scroll.onValueChanged:RemoveListener(listener)"));
    EXPECT_NE(ErrorOf("canvas.renderMode = 3").find("unknown render mode 3"), std::string::npos);
}

}  // namespace
}  // namespace tovrin
