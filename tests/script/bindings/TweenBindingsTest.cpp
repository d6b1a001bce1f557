// The tween module from scripts: tweens started through the entry points, shaped through the
// handle, completing with a script callback in the game's frames.

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "script/bindings/BindingFixture.h"

namespace tovrin {
namespace {

using zindle::SceneObject;
using zindle::lua::ScriptValue;

// Runs tweens from start to finish as a game script would and compares the scene with positions
// worked out by hand. A test puts object handles into script globals, a script starts tweens on
// them, and counted frames of 1/60 s move the clock to a chosen moment. Transforms and images are
// then read from C++, while callbacks and handle states are read by further scripts. What a later
// script must see has to be a script global, because locals end with the Eval that declared them.
class TweenBindingsTest : public test::BindingFixture {
  protected:
    // Sixty frames make one second, so the counts in the tests are times: 15 is 0.25 s and 30 is
    // 0.5 s. Where a tween has to be over, the tests run one frame more than its length, so a
    // rounding error in the summed steps cannot leave it just short of its end.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine().Frame(1.0 / 60);
    }
};

TEST_F(TweenBindingsTest, ScriptsMoveScaleAndFadeWithCallbacks) {
    auto object = SceneObject::Create("Moved", nullptr, true);
    auto image = object->AddComponent<zindle::ui::Image>();
    scripts.SetGlobal("moved", ScriptValue::FromHandle(object));
    scripts.SetGlobal("image", ScriptValue::FromHandle(image));
    Eval(R"(
        local Tween, Ease = ZindleTween.Tween, ZindleTween.Ease
        Done = {}
        move = Tween.MoveLocal(moved.transform, Vector3(100, 0, 0), 1)
        move:OnComplete(function() Done[#Done + 1] = 'move' end)
        Tween.Scale(moved.transform, Vector3(2, 2, 1), 0.5):SetEase(Ease.Linear):SetDelay(0.5)
        Tween.Fade(image, 0, 0.5):OnComplete(function() Done[#Done + 1] = 'fade' end)
    )");
    // A frame of zero length adds nothing to the clock, so the times below count from the frames
    // that follow it.
    engine().Frame(0.0);
    Frames(30);
    // The script sets no ease on this move, so the default one shows: at 0.5 of 1 s, out-quad
    // gives 1 - (1 - 0.5)^2 = 0.75, which is 75 of 100.
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().x, 75.0f, 0.5f) << "out-quad";
    EXPECT_FLOAT_EQ(object->GetTransform().GetLocalScale().x, 1.0f) << "still waiting";
    EXPECT_TRUE(Eval("return move.isActive").AsBool());
    Frames(15);
    // 45 frames are 0.75 s; less the 0.5 s delay, the scale is 0.25 s into its 0.5 s, halfway from
    // 1 to 2.
    EXPECT_NEAR(object->GetTransform().GetLocalScale().x, 1.5f, 0.02f) << "linear, after the delay";
    // 61 frames in total, just past the 1 s at which the move ends.
    Frames(16);
    EXPECT_FLOAT_EQ(object->GetTransform().GetLocalPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(image->color().a, 0.0f);
    // The fade ends at 0.5 s and the move at 1 s, so the order follows the end times and not the
    // order in which the script started them.
    EXPECT_EQ(Eval("return table.concat(Done, ',')").AsString(), "fade,move");
    // The handle still answers after its tween has completed.
    EXPECT_FALSE(Eval("return move.isActive").AsBool());
}

TEST_F(TweenBindingsTest, KillingATargetStopsOrCompletesItsTweens) {
    auto object = SceneObject::Create("Moved");
    scripts.SetGlobal("moved", ScriptValue::FromHandle(object));
    Eval("ZindleTween.Tween.Move(moved.transform, Vector3(0, 50, 0), 1)");
    engine().Frame(0.0);
    Frames(6);
    // The second argument asks for completion, and the result is the number of tweens hit. After 6
    // frames (0.1 s) out-quad has reached about 9.5 of 50, so the 50 read next can come only from
    // the kill, which takes effect within the call since no frame runs in between.
    EXPECT_EQ(Eval("return ZindleTween.Tween.Kill(moved.transform, true)").AsInteger(), 1);
    EXPECT_FLOAT_EQ(object->GetTransform().GetPosition().y, 50.0f);
}

TEST_F(TweenBindingsTest, SequencesPathsAndTurnsFromScripts) {
    auto object = SceneObject::Create("Moved");
    scripts.SetGlobal("moved", ScriptValue::FromHandle(object));
    // The timeline in seconds: move and scale together from 0 to 0.5, a pause to 0.75, the
    // callback, the path to 1.75, and the turn to 2.25. Join shares the start of the step before
    // it, while Append waits for that step's end. The frame counts below stop at these borders.
    Eval(R"(
        local T = ZindleTween
        Steps = {}
        local seq = T.Tween.Sequence()
        seq:Append(T.Tween.MoveLocalX(moved.transform, 60, 0.5):SetEase(T.Ease.InOutCubic))
           :Join(T.Tween.Scale(moved.transform, Vector3(2, 2, 1), 0.5):SetEase(T.Ease.OutBounce))
           :AppendInterval(0.25)
           :AppendCallback(function() Steps[#Steps + 1] = 'paused' end)
           :Append(T.Tween.Path(moved.transform, {Vector3(60, 100, 0), Vector3(0, 100, 0)}, 1,
                                T.PathType.CatmullRom, true):SetEase(T.Ease.Linear))
           :Append(T.Tween.Rotate(moved.transform, Vector3(0, 0, 720), 0.5,
                                  T.RotateMode.FastBeyond360))
           :SetLoops(1)
           :OnComplete(function() Steps[#Steps + 1] = 'done' end)
        sequence = seq
    )");
    engine().Frame(0.0);
    Frames(15);
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().x, 30.0f, 0.5f) << "halfway, in-out";
    // Out-bounce is at about 0.77 halfway through, so the scale is near 1.77; a linear scale would
    // be at 1.5 and fail.
    EXPECT_GT(object->GetTransform().GetLocalScale().x, 1.5f);
    // 45 frames are 0.75 s: the callback is due and the path is at its start, so x still holds the
    // 60 that the move left.
    Frames(30);
    EXPECT_EQ(Eval("return table.concat(Steps, ',')").AsString(), "paused");
    EXPECT_FLOAT_EQ(object->GetTransform().GetLocalPosition().x, 60.0f);
    // 105 frames are 1.75 s, the end of the path at its last point (0, 100, 0).
    Frames(60);
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(object->GetTransform().GetLocalPosition().y, 100.0f, 1e-3f);
    // 136 frames, one past the 2.25 s total, so the completion callback has run as well.
    Frames(31);
    EXPECT_EQ(Eval("return table.concat(Steps, ',')").AsString(), "paused,done");
    EXPECT_FALSE(Eval("return sequence.isActive").AsBool());
}

TEST_F(TweenBindingsTest, CustomCurvesValuesAndDelayedCallsRunAndBadArgumentsAreRefused) {
    Eval(R"(
        local Tween = ZindleTween.Tween
        Value, Called = 0, false
        Tween.To(function() return Value end, function(v) Value = v end, 8, 0.5)
            :SetEase(function(t) return t * t * t end)
        Tween.DelayedCall(0.25, function() Called = true end)
    )");
    engine().Frame(0.0);
    // 0.25 s is half of the value tween and also the moment the delayed call falls due.
    Frames(15);
    EXPECT_NEAR(Eval("return Value").AsNumber(), 1.0, 1e-3) << "8 * 0.5^3";
    EXPECT_TRUE(Eval("return Called").AsBool());

    auto object = SceneObject::Create("Moved");
    scripts.SetGlobal("moved", ScriptValue::FromHandle(object));
    // A refusal has to name the value it rejects, so the tests look for the number in the error
    // text and not just for an error.
    EXPECT_NE(ErrorOf("ZindleTween.Tween.Move(moved.transform, Vector3(1, 1, 1), 1):SetEase(99)")
                  .find("unknown ease 99"),
              std::string::npos);
    // In Lua 0/0 is NaN, which gives a path point that is no position.
    EXPECT_NE(ErrorOf("ZindleTween.Tween.Path(moved.transform, {Vector3(0/0, 0, 0)}, 1)")
                  .find("not finite"),
              std::string::npos);
    EXPECT_NE(ErrorOf("ZindleTween.Tween.Rotate(moved.transform, Vector3(0, 0, 1), 1, 7)")
                  .find("unknown rotate mode 7"),
              std::string::npos);
}

}  // namespace
}  // namespace tovrin
