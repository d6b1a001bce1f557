// The skeleton module from scripts: a component's pose reached by bone and slot, and held parts
// that outlive their component.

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

class SkeletonBindingsTest : public test::BindingFixture {
  protected:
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
    const zindle::Bone* arm = component->GetSkeleton()->FindBone("arm");
    EXPECT_EQ(arm->rotation, 90.0f);
    EXPECT_NEAR(Eval("return arm.worldX").AsNumber(), 5.0, 1e-5);
    EXPECT_NEAR(Eval("return arm.worldY").AsNumber(), 10.0, 1e-5);
    EXPECT_EQ(Eval("return arm.parent.name .. '/' .. slot.bone.name").AsString(), "root/arm");
    EXPECT_TRUE(Eval("return skeleton:FindBone('leg') == nil and skeleton:FindSlot('foot') == nil")
                    .AsBool());
    EXPECT_EQ(component->GetSkeleton()->FindSlot("hand")->color, (zindle::Color{1, 0, 0, 0.5f}));

    EXPECT_EQ(Eval("slot:SetAttachment('fist'); return slot.attachmentName").AsString(), "fist");
    EXPECT_EQ(Eval("skeleton:SetAttachment('hand', ''); return slot.attachmentName").AsString(),
              "");
    EXPECT_TRUE(Eval("return skeleton:SetSkin('gloved')").AsBool());
    Eval("skeleton:SetToSetupPose()");
    EXPECT_EQ(arm->rotation, 0.0f);
    EXPECT_EQ(component->GetSkeleton()->FindSlot("hand")->attachment->sprite.Describe(),
              "race:glove")
        << "the setup attachment, from the skin set";
    EXPECT_FALSE(Eval("return skeleton:SetSkin('bare')").AsBool()) << "an unknown skin";
    EXPECT_THAT(ErrorOf("arm.rotation = 0/0"), ::testing::HasSubstr("expected a finite number"));
}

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
