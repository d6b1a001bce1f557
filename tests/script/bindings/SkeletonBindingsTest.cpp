// The skeleton module from scripts: a component's pose reached by bone and slot, held parts that
// outlive their component, and animations played with listeners on their track entries.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/skeleton/SkeletonAnimation.h"
#include "script/bindings/BindingFixture.h"

namespace tovrin {
namespace {

using zindle::SceneObject;
using zindle::lua::ScriptValue;

// A root with an arm 10 up, whose slot shows "open" or, in the skin "gloved", a glove.
constexpr const char* kGloveSkeleton = R"({
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "y": 10}],
    "slots": [{"name": "hand", "bone": "arm", "attachment": "open"}],
    "skins": {
        "default": {"hand": {"open": {"type": "region", "width": 4, "height": 4,
                                      "sprite": {"asset": "open", "bundle": "race"}},
                             "fist": {"type": "region", "width": 2, "height": 2,
                                      "sprite": {"asset": "fist", "bundle": "race"}}}},
        "gloved": {"hand": {"open": {"type": "region", "width": 6, "height": 6,
                                     "sprite": {"asset": "glove", "bundle": "race"}}}}}})";

// An arm that taps (0.2 s, pressing at 0.1 s) or rests (0.5 s, held up at 30 degrees).
constexpr const char* kTappingSkeleton = R"({
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
    "events": {"press": {"int": 0, "string": "down"}},
    "animations": {
        "tap": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.2, "angle": -20}]}},
                "events": [{"time": 0.1, "name": "press", "int": 1}]},
        "rest": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 30}, {"time": 0.5, "angle": 30}]}}}}})";

// Scripts drive skeletons parsed from the two JSON texts above, and the results are read back both
// through scripts and directly from the C++ component. This fixture serves the tests that pose
// bones and slots by hand or hold on to parts; a second one adds an animation state with listeners
// that write what they hear into a list. Much of the checking is about lifetime: what a script
// still holds once an entry has ended, or the component or its state is gone.
class SkeletonBindingsTest : public test::BindingFixture {
  protected:
    // The object is also published as the script global hand, which the tests' chunks look up, so
    // this has to run before their first Eval.
    zindle::Handle<SceneObject> HandObject() {
        auto hand = SceneObject::Create("Hand");
        hand->AddComponent<zindle::SkeletonAnimation>()->setSkeletonData(
            std::make_shared<zindle::SkeletonDataAsset>(
                "Glove", zindle::SkeletonData::Parse(kGloveSkeleton, "Glove.skel.json")));
        scripts.SetGlobal("hand", ScriptValue::FromHandle(hand));
        return hand;
    }
};

TEST_F(SkeletonBindingsTest, AScriptPosesBonesAndSlotsOfAComponentsSkeleton) {
    auto hand = HandObject();
    auto component = hand->GetComponent<zindle::SkeletonAnimation>();
    Eval(R"(
        anim = hand:GetComponent('ZindleEngine.SkeletonAnimation')
        skeleton = anim.Skeleton
        arm = skeleton:FindBone('arm')
        arm.rotation = 90
        arm.x = 5
        skeleton:UpdateWorldTransform()
        slot = skeleton:FindSlot('hand')
        slot.color = Color(1, 0, 0, 0.5)
    )");
    // Script and C++ reach the same bone, so the rotation written in Lua is read here without any
    // copying back.
    const zindle::Bone* arm = component->GetSkeleton()->FindBone("arm");
    EXPECT_EQ(arm->rotation, 90.0f);
    // The world position comes from UpdateWorldTransform: the root sits at the origin, x was set
    // to 5 and y keeps its setup value of 10. The arm's rotation of 90 turns what hangs on it, not
    // its own position.
    EXPECT_NEAR(Eval("return arm.worldX").AsNumber(), 5.0, 1e-5);
    EXPECT_NEAR(Eval("return arm.worldY").AsNumber(), 10.0, 1e-5);
    EXPECT_EQ(Eval("return arm.parent.name .. '/' .. slot.bone.name").AsString(), "root/arm");
    // Unknown bones and slots come back as nil and raise no error.
    EXPECT_TRUE(Eval("return skeleton:FindBone('leg') == nil and skeleton:FindSlot('foot') == nil")
                    .AsBool());
    EXPECT_EQ(component->GetSkeleton()->FindSlot("hand")->color, (zindle::Color{1, 0, 0, 0.5f}));

    EXPECT_EQ(Eval("slot:SetAttachment('fist'); return slot.attachmentName").AsString(), "fist");
    EXPECT_EQ(Eval("skeleton:SetAttachment('hand', ''); return slot.attachmentName").AsString(),
              "");
    // The skin is chosen before the return to the setup pose, because that reset looks up the
    // slot's attachment, open, by name. With gloved set, the name leads to the glove sprite, while
    // the default skin has the open one.
    EXPECT_TRUE(Eval("return skeleton:SetSkin('gloved')").AsBool());
    Eval("skeleton:SetToSetupPose()");
    // The reset also takes back the rotation of 90 set by the script.
    EXPECT_EQ(arm->rotation, 0.0f);
    EXPECT_EQ(component->GetSkeleton()->FindSlot("hand")->attachment->sprite.Describe(),
              "race:glove")
        << "the setup attachment, from the skin set";
    EXPECT_FALSE(Eval("return skeleton:SetSkin('bare')").AsBool()) << "an unknown skin";
    EXPECT_THAT(ErrorOf("arm.rotation = 0/0"), ::testing::HasSubstr("expected a finite number"));
}

// Plays animations on the tapping skeleton and records what the listeners hear. The script global
// tapper is the scene object, while the C++ member of that name is its SkeletonAnimation
// component. Listen puts a listener for each of five events on an entry and returns the entry, so
// calls can be wrapped around SetAnimation and AddAnimation. Heard joins the record in the order
// the calls arrived, which is what the tests compare.
class SkeletonStateBindingsTest : public test::BindingFixture {
  protected:
    SkeletonStateBindingsTest() {
        auto object = SceneObject::Create("Tapper");
        tapper = object->AddComponent<zindle::SkeletonAnimation>();
        tapper->setSkeletonData(std::make_shared<zindle::SkeletonDataAsset>(
            "Tapper", zindle::SkeletonData::Parse(kTappingSkeleton, "Tapper.skel.json")));
        scripts.SetGlobal("tapper", ScriptValue::FromHandle(object));
        Eval(R"(
            anim = tapper:GetComponent('ZindleEngine.SkeletonAnimation')
            state = anim.AnimationState
            Heard = {}
            function Hear(what) Heard[#Heard + 1] = what end
            function Listen(entry)
                entry.Start = function(e) Hear('start ' .. e.AnimationName) end
                entry.Interrupt = function(e) Hear('interrupt ' .. e.AnimationName) end
                entry.Complete = function(e) Hear('complete ' .. e.AnimationName) end
                entry.End = function(e) Hear('end ' .. e.AnimationName) end
                entry.Event = function(e, event)
                    Hear(event.name .. ' ' .. event.intValue .. ' ' .. event.stringValue)
                end
                return entry
            end
        )");
    }
    std::string Heard() { return Eval("return table.concat(Heard, ', ')").AsString(); }
    // A frame lasts 0.1 s, so tap takes two of them and its press falls at the end of the first.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine().Frame(0.1);
    }
    float ArmRotation() { return tapper->GetSkeleton()->FindBone("arm")->rotation; }

    zindle::Handle<zindle::SkeletonAnimation> tapper;
};

// Three frames make 0.3 s, enough to play tap's 0.2 s once and go over to the queued rest. The old
// entry hears its interruption before the new one starts, and its end comes last.
TEST_F(SkeletonStateBindingsTest, ListenersHearAnEntryStartPressCompleteAndEndInOrder) {
    Eval(R"(
        tap = Listen(state:SetAnimation(0, 'tap', false))
        Listen(state:AddAnimation(0, 'rest', true, 0))
    )");
    Frames(3);
    EXPECT_EQ(Heard(), "start tap, press 1 down, complete tap, interrupt tap, start rest, end tap");
    EXPECT_EQ(
        Eval("return state:GetCurrent(0).AnimationName .. ' ' .. anim.animationName").AsString(),
        "rest rest");
    EXPECT_NEAR(ArmRotation(), 30.0f, 1e-3f) << "the pose follows the state";
    EXPECT_TRUE(Eval("return tap.IsEnded").AsBool());
    // An ended entry still answers IsEnded, but refuses both reading its time and changing its
    // listeners.
    EXPECT_THAT(ErrorOf("return tap.TrackTime"), ::testing::HasSubstr("the track entry has ended"));
    EXPECT_THAT(ErrorOf("tap.Complete = nil"), ::testing::HasSubstr("the track entry has ended"));
    // An unknown animation name gives nil, not an error.
    EXPECT_TRUE(Eval("return state:SetAnimation(0, 'fly', false) == nil").AsBool());
}

// The new listener replaces the one from Listen, so the record says press without its values. It
// changes the track while the state is still handing out tap's event. As the press at 0.1 s comes
// before the end at 0.2 s, tap never completes, and rest, 0.5 s long, has not completed when the
// frames stop. A MixDuration of 0 lets rest set the pose alone, so the arm stands at exactly 30
// degrees.
TEST_F(SkeletonStateBindingsTest, AnEventListenerMaySetTheNextAnimation) {
    Eval(R"(
        tap = Listen(state:SetAnimation(0, 'tap', true))
        tap.Event = function(e, event)
            Hear(event.name)
            Listen(state:SetAnimation(0, 'rest', false)).MixDuration = 0
        end
    )");
    Frames(3);
    EXPECT_EQ(Heard(), "start tap, press, interrupt tap, start rest, end tap");
    EXPECT_EQ(Eval("return state:GetCurrent(0).AnimationName").AsString(), "rest");
    EXPECT_NEAR(ArmRotation(), 30.0f, 1e-3f);

    // A state whose component is gone refuses to be used, and its entries read as ended.
    Eval("rest = state:GetCurrent(0)");
    // Taking the skeleton data away ends the state while the component itself lives on, and the
    // script still holds both the state and its entry.
    tapper->setSkeletonData(nullptr);
    EXPECT_TRUE(Eval("return rest.IsEnded").AsBool());
    EXPECT_THAT(ErrorOf("state:ClearTracks()"),
                ::testing::HasSubstr("the animation state is gone"));
}

// The object is destroyed from inside a callback of its own state, with a second track still
// playing. The update must cope with its state going away halfway, and the later frames must run
// without it. No interrupt or end is heard for either entry, so cleanup that relies on those
// listeners does not run in this case.
TEST_F(SkeletonStateBindingsTest, AListenerMayDestroyItsSkeletonsObject) {
    Eval(R"(
        tap = Listen(state:SetAnimation(0, 'tap', true))
        Listen(state:SetAnimation(1, 'rest', true))
        tap.Event = function(e, event)
            Hear(event.name)
            ZindleEngine.Object.DestroyImmediate(tapper)
        end
    )");
    Frames(3);
    // The handle turns false once its component is destroyed.
    EXPECT_FALSE(tapper);
    EXPECT_EQ(Heard(), "start tap, start rest, press");
    EXPECT_TRUE(Eval("return tap.IsEnded").AsBool()) << "gone with its state";
    EXPECT_THAT(ErrorOf("state:SetAnimation(0, 'tap', true)"),
                ::testing::HasSubstr("the animation state is gone"));
}

// A bone held by a script has to stay usable without the component it came from: it still takes
// and returns a rotation. The component is different, as reading Skeleton through the held anim
// raises an error.
TEST_F(SkeletonBindingsTest, PartsAScriptHoldsStaySafeAfterTheirComponentIsGone) {
    auto hand = HandObject();
    Eval(R"(
        anim = hand:GetComponent('ZindleEngine.SkeletonAnimation')
        arm = anim.Skeleton:FindBone('arm')
    )");
    hand->GetScene()->DestroyImmediate(*hand);
    EXPECT_EQ(Eval("arm.rotation = 45; return arm.rotation").AsNumber(), 45.0);
    EXPECT_THAT(ErrorOf("return anim.Skeleton"),
                ::testing::HasSubstr("attempt to index Skeleton on a nil value"));
}

}  // namespace
}  // namespace tovrin
