// The tween module from scripts: tweens started through the entry points, shaped through the
// handle, completing with a script callback in the game's frames.

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "script/bindings/BindingFixture.h"

namespace tovrin {
namespace {

using zindle::SceneObject;
using zindle::lua::ScriptValue;

// These tests start tweens from Lua and step the engine by hand, so each expected value follows
// from the number of frames run. A zero-length frame comes first, and then Frames advances the
// clock in sixtieths of a second. Positions, scale and alpha are read from the C++ objects, while
// completion order and activity are read back from script globals.
class TweenBindingsTest : public test::BindingFixture {
  protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine().Frame(1.0 / 60);
    }
};

TEST_F(TweenBindingsTest, ScriptsMoveScaleAndFadeWithCallbacks) {
    auto object = SceneObject::Create("Moved", nullptr, true);
    auto image = object->AddComponent<zindle::ui::Image>();
    scripts.SetGlobal("moved", ScriptValue::FromHandle(object));
    scripts.SetGlobal("image", ScriptValue::FromHandle(image));
    // Done and move are globals on purpose: later Eval chunks read them, and a local would end
    // with this chunk.
    Eval(R"(
        local Tween, Ease = ZindleTween.Tween, ZindleTween.Ease
        Done = {}
        move = Tween.MoveLocal(moved.transform, Vector3(100, 0, 0), 1)
        move:OnComplete(function() Done[#Done + 1] = 'move' end)
        Tween.Scale(moved.transform, Vector3(2, 2, 1), 0.5):SetEase(Ease.Linear):SetDelay(0.5)
        Tween.Fade(image, 0, 0.5):OnComplete(function() Done[#Done + 1] = 'fade' end)
    )");
    engine().Frame(0.0);
    Frames(30);
    // 30 frames are 0.5 s of a 1 s move. Out-quad gives 1 - (1 - 0.5)^2 = 0.75, hence 75 of 100.
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().x, 75.0f, 0.5f) << "out-quad";
    EXPECT_FLOAT_EQ(object->GetTransform().GetLocalScale().x, 1.0f) << "still waiting";
    EXPECT_TRUE(Eval("return move.isActive").AsBool());
    Frames(15);
    // At 45 frames, 0.75 s have passed. Less the 0.5 s delay, that is half of the 0.5 s scale, so
    // 1 to 2 stands at 1.5.
    EXPECT_NEAR(object->GetTransform().GetLocalScale().x, 1.5f, 0.02f) << "linear, after the delay";
    // This makes 61 frames in all, one more than the second needs, so rounding in the sum of
    // sixtieths cannot leave the move unfinished.
    Frames(16);
    EXPECT_FLOAT_EQ(object->GetTransform().GetLocalPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);
    EXPECT_EQ(Eval("return table.concat(Done, ',')").AsString(), "fade,move");
    EXPECT_FALSE(Eval("return move.isActive").AsBool());
}

TEST_F(TweenBindingsTest, KillingATargetStopsOrCompletesItsTweens) {
    auto object = SceneObject::Create("Moved");
    scripts.SetGlobal("moved", ScriptValue::FromHandle(object));
    Eval("ZindleTween.Tween.Move(moved.transform, Vector3(0, 50, 0), 1)");
    engine().Frame(0.0);
    Frames(6);
    // Only 0.1 s of the move has run. With true as the second argument Kill finishes the tween, so
    // y jumps to 50, and it returns the number of tweens it hit.
    EXPECT_EQ(Eval("return ZindleTween.Tween.Kill(moved.transform, true)").AsInteger(), 1);
    EXPECT_FLOAT_EQ(object->GetTransform().GetPosition().y, 50.0f);
}

}  // namespace
}  // namespace tovrin
