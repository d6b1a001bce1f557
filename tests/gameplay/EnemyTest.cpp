// Blocks on the virtual clock under real Box2D: hits from real projectiles, the labels in unit
// form, the flash copy, coin and star bursts that end at their counters, the explosion, the
// descent and its overflow reports.

#include "gameplay/Enemy.h"

#include <gtest/gtest.h>

#include "gameplay/EnemyControl.h"
#include "gameplay/GameTools.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/LandingRecorder.h"
#include "support/StageFixture.h"

namespace tovrin {
namespace {

using zindle::SceneObject;

using test::LandingRecorder;

// Runs stage blocks through real projectile hits and checks what they leave behind. The
// constructor wires the stage's containers, counters and piece models before a test makes a block.
// MakeBlock then builds the target and Shoot drives a projectile into it, which sets off script
// reports, flash copies and bursts. Results come back through the Lua globals Reports and
// Overflows, through child counts of the containers, and through landings, which the recorders on
// the pieces fill.
class EnemyTest : public test::StageFixture {
  protected:
    EnemyTest() {
        // OnKill joins its four arguments into one string, so a whole report compares in one step,
        // as in "-30 50 0 true". The flag goes through tostring because Lua cannot concatenate a
        // boolean.
        scripts.DoString(R"(
            Reports = {}
            function OnKill(left, initial, kind, flag)
                Reports[#Reports + 1] = left .. " " .. initial .. " " .. kind .. " " .. tostring(flag)
            end
            Overflows = 0
            function OnOverflow() Overflows = Overflows + 1 end
        )");
        effects = SceneObject::Create("Effects", stageObject);
        enemies = SceneObject::Create("Enemies", stageObject);
        // The detached models are held by the fixture's shared_ptr members, and the stage and
        // EnemyControl are given handles to them. The members must therefore stay set for as long
        // as blocks can burst.
        boomModel = SceneObject::CreateDetached("Boom");
        enemies->AddComponent<EnemyControl>()->BoomEffect = zindle::Handle<SceneObject>(boomModel);
        money = SceneObject::Create("Money", stageObject);
        // The two counters stand 600 units apart, so a landing position alone tells whether a
        // piece flew to the money or to the star counter.
        money->GetTransform().SetPosition({300, 800, 0});
        star = SceneObject::Create("Star", stageObject);
        star->GetTransform().SetPosition({-300, 800, 0});
        for (auto* model : {&coinModel, &starModel}) {
            *model = SceneObject::CreateDetached("Piece");
            (*model)->AddComponent<zindle::ui::Image>();
            (*model)->AddComponent<LandingRecorder>(&landings);
        }
        stage->GoldCoinModle = zindle::Handle<SceneObject>(coinModel);
        stage->StarCoinModle = zindle::Handle<SceneObject>(starModel);
        stage->EffectContainer = Node(effects);
        stage->EnemyContainer = Node(enemies);
        stage->TxtMoney = Node(money);
        stage->AddStar = star;
    }

    static zindle::Handle<zindle::Transform> Node(const zindle::Handle<SceneObject>& object) {
        return zindle::Handle<zindle::Transform>::FromRaw(&object->GetTransform());
    }

    /// A block at the origin of the stage, as its template has it, started.
    zindle::Handle<Enemy> MakeBlock(float y = 0.0f) {
        auto object = SceneObject::Create("Block", stageObject, true);
        object->SetTag("Enemy");
        object->GetTransform().SetLocalPosition({0, y, 0});
        object->AddComponent<zindle::BoxCollider2D>()->setSize({100, 100});
        // No test assigns TxtBlood, TxtUint or transShadowCon, so the block has to find these
        // children itself. Their names are part of what is tested and must match the template.
        SceneObject::Create("TxtBlood", object, true)->AddComponent<zindle::ui::Text>();
        SceneObject::Create("TxtUint", object, true)->AddComponent<zindle::ui::Text>();
        auto shadow = SceneObject::Create("imgShadow", object, true);
        shadow->AddComponent<zindle::ui::Image>();
        shadow->SetActive(false);
        SceneObject::Create("shadowContainer", object, true);
        auto block = object->AddComponent<Enemy>();
        block->SetBeAttackedLuaCall(scripts.FindFunction("OnKill"));
        return block;
    }

    /// Fires one projectile of `attack` up into the block and runs until it hits.
    void Shoot(const Enemy& block, std::int64_t attack) {
        auto bullet = zindle::Clone(*bulletModel, bullets.Get());
        glm::vec3 at = block.GetTransform().GetPosition();
        // The start is 200 below the block's centre, so 150 below the lower edge of its 100-unit
        // box. At 2000 units a second and 0.02 s a step the projectile covers 40 units a step and
        // arrives in about four, well within the limit of 20.
        bullet->GetTransform().SetPosition({at.x, at.y - 200, 0});
        bullet->GetComponent<zindle::Rigidbody2D>()->setVelocity({0, 2000});
        bullet->GetComponent<Bullet>()->SetAttack(attack);
        for (int i = 0; i < 20 && bullet; ++i) Steps(1);
        // A fatal assertion in a helper leaves only the helper, so the calling test still runs on
        // after a miss.
        ASSERT_FALSE(bullet) << "the projectile reached the block";
    }

    std::vector<std::string> Reports() {
        // The global is looked up afresh on each call, so a test can start over by assigning an
        // empty table to Reports.
        std::vector<std::string> reports;
        for (auto& value : scripts.GetGlobal("Reports").AsTable().ToArray())
            reports.push_back(value.AsString());
        return reports;
    }
    // Each flash is a copy placed under the shadow container, so its child count is the number of
    // flashes still showing.
    static std::size_t Flashes(const Enemy& block) { return block.transShadowCon->ChildCount(); }

    zindle::Handle<SceneObject> effects, enemies, money, star;
    std::shared_ptr<SceneObject> coinModel, starModel, boomModel;
    std::vector<glm::vec3> landings;
};

TEST_F(EnemyTest, HitsTakeTheAttackAwayAndTheLastOneReportsTheDecimalTexts) {
    struct Case {
        std::int64_t blood, attack;
        const char* report;  // null: the block survives
    };
    // An exact kill leaves 0, and an overkill keeps its negative rest: 50 - 80 gives -30. The last
    // pair needs 64-bit whole numbers: its rest is 1, which 32 bits cannot hold the operands for
    // and single precision would round away.
    const Case cases[] = {{100, 100, "0 100 0 true"},
                          {100, 99, nullptr},
                          {50, 80, "-30 50 0 true"},
                          {9'000'000'000'000, 8'999'999'999'999, nullptr}};
    for (const Case& c : cases) {
        scripts.DoString("Reports = {}");
        auto block = MakeBlock();
        Steps(1);
        block->SetBlood(c.blood);
        Shoot(*block, c.attack);
        if (c.report) {
            EXPECT_EQ(Reports(), (std::vector<std::string>{c.report})) << c.blood;
            EXPECT_FALSE(block->beAttackedLuaCall) << "the receiver is cleared";
            EXPECT_EQ(block->TxtBlood->text(), GameTools::UnitConvert(c.blood)[0])
                << "the labels keep the last positive value";
        } else {
            EXPECT_TRUE(Reports().empty()) << c.blood;
            EXPECT_EQ(block->GetBlood(), c.blood - c.attack);
            EXPECT_EQ(Flashes(*block), 1u) << "a surviving hit flashes";
        }
        ASSERT_TRUE(block) << "the block stays for the scripts to remove";
        // This attack exceeds every blood value in the table, so it would kill any survivor. On a
        // block that is already dead it must add no report.
        Shoot(*block, 1'000'000'000'000'000);
        if (c.report) {
            EXPECT_EQ(Reports().size(), 1u) << "no second report";
        }
        // A kill does not remove the block, so it goes by hand; otherwise the next case would
        // place its block on top of this one.
        scene().DestroyImmediate(block->GetSceneObject());
        engine().RunSeconds(2.5);  // let the bursts end
    }
}

TEST_F(EnemyTest, LabelsShowTheUnitFormAndTheFirstValueStaysTheInitialOne) {
    auto block = MakeBlock();
    block->SetBlood(12345);  // before its start: the labels are found now
    EXPECT_EQ(block->TxtBlood->text(), GameTools::UnitConvert(12345)[0]);
    EXPECT_EQ(block->TxtUint->text(), GameTools::UnitConvert(12345)[1]);
    block->SetBlood(999);
    EXPECT_EQ(block->TxtBlood->text(), "999");
    EXPECT_EQ(block->TxtUint->text(), "");
    // The first SetBlood fixes the initial value, and the later 999 leaves it alone.
    EXPECT_EQ(block->initBlood, 12345);

    // Placed 300 higher so that the shot, which starts 200 below its target, begins above the
    // first block's top edge and cannot hit that block instead.
    auto fresh = MakeBlock(300);
    Steps(1);
    // Writing the field directly bypasses SetBlood, so no initial value is recorded yet. The hit
    // leaves 500 - 200 = 300, and that becomes the initial value.
    fresh->bloodVal = 500;
    Shoot(*fresh, 200);
    EXPECT_EQ(fresh->initBlood, 300) << "never set: the first remainder";
    fresh->SetBlood(50);
    EXPECT_EQ(fresh->initBlood, 300);
}

TEST_F(EnemyTest, TheFlashCopyGrowsWhitensAndGoesWhenItsColourTweenEnds) {
    auto block = MakeBlock();
    Steps(1);
    block->SetBlood(1000);
    Shoot(*block, 1);
    ASSERT_EQ(Flashes(*block), 1u);
    auto& copy = block->transShadowCon->GetChild(0);
    // The handle is what shows the removal: it turns empty when the copy goes, while the reference
    // above must not be used after that.
    auto handle = copy.GetSceneObject().Self();
    EXPECT_EQ(copy.GetLocalPosition(), glm::vec3(0.0f));
    // At 0.1 s the copy must still be in the middle of its tween, larger and partly faded, and by
    // 0.25 s it must be gone.
    engine().RunSeconds(0.1);
    ASSERT_TRUE(handle);
    EXPECT_GT(copy.GetLocalScale().x, 1.0f);
    EXPECT_LT(copy.GetSceneObject().GetComponent<zindle::ui::Image>()->color().a, 1.0f);
    engine().RunSeconds(0.15);
    EXPECT_FALSE(handle);
}

TEST_F(EnemyTest, CoinsAndStarsBurstWithTheirDelaysAndEndAtTheirCounters) {
    auto block = MakeBlock();
    Steps(1);
    block->SetBlood(10);
    Shoot(*block, 10);
    const std::size_t coins = effects->GetTransform().ChildCount();
    EXPECT_TRUE(coins >= 5 && coins <= 9) << coins;
    // MakeBlock puts blocks under the stage object, not under this container, so the one child
    // here is the explosion.
    EXPECT_EQ(enemies->GetTransform().ChildCount(), 1u) << "and an explosion";
    engine().RunSeconds(1.55);
    EXPECT_TRUE(landings.empty()) << "the first fade ends 1.6 s after the burst";
    engine().RunSeconds(1.0);
    ASSERT_EQ(landings.size(), coins);
    for (const glm::vec3& at : landings) EXPECT_LT(glm::length(at - glm::vec3(300, 800, 0)), 1e-3);

    landings.clear();
    auto starBlock = MakeBlock(200);
    starBlock->SetEnemyType(Enemy::kStarType);
    Steps(1);
    starBlock->SetBlood(10);
    Shoot(*starBlock, 10);
    const std::size_t stars = effects->GetTransform().ChildCount();
    EXPECT_TRUE(stars >= 2 && stars <= 4) << stars;
    // The one child is still the explosion of the coin block above; a second would mean that the
    // star block had added its own.
    EXPECT_EQ(enemies->GetTransform().ChildCount(), 1u) << "a star block plays no explosion";
    // The range check above does not stop the test, so this guard keeps GetChild(1) from being
    // asked for a missing star.
    if (stars >= 2) {
        glm::vec3 first = effects->GetTransform().GetChild(0).GetLocalPosition();
        engine().RunSeconds(0.15);  // the stars scatter on one diagonal
        glm::vec3 a = effects->GetTransform().GetChild(0).GetLocalPosition() - first;
        glm::vec3 b = effects->GetTransform().GetChild(1).GetLocalPosition() - first;
        // The start position cancels out, which leaves the offset between the two stars. On one
        // diagonal it is equal on both axes: scatters of (20, 20) and (-35, -35) differ by -55 in
        // x and in y.
        EXPECT_NEAR(b.x - a.x, b.y - a.y, 1e-2);
    }
    engine().RunSeconds(2.6);
    ASSERT_EQ(landings.size(), stars);
    for (const glm::vec3& at : landings) EXPECT_LT(glm::length(at - glm::vec3(-300, 800, 0)), 1e-3);
}

TEST_F(EnemyTest, AKillWithoutACounterOrAPictureIsReportedAndItsPiecesStillGo) {
    // Scripts may clear a counter, and a template may have no picture to fade.
    struct Case {
        const char* what;
        int enemyType;
        bool counter, picture;
        glm::vec3 landsAt;  // where every piece is when it goes
    };
    // A marker compared by equality to choose the check below, not a position that a piece is
    // expected to reach.
    const glm::vec3 notFlown{-1, -1, -1};  // scattered, never at a counter
    const Case cases[] = {
        {"coins, no money counter", 0, false, true, notFlown},
        {"stars, no star counter", Enemy::kStarType, false, true, notFlown},
        {"coins without a picture", 0, true, false, {300, 800, 0}},
        {"stars without a picture", Enemy::kStarType, true, false, {-300, 800, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scripts.DoString("Reports = {}");
        landings.clear();
        // Both counters are set on every pass, because the stage is shared and an emptied handle
        // would otherwise carry over into the next case.
        stage->TxtMoney = c.counter ? Node(money) : zindle::Handle<zindle::Transform>();
        stage->AddStar = c.counter ? star : zindle::Handle<SceneObject>();
        // This model lives for one pass only. That is enough because both model handles are
        // assigned again before the next pass fires a shot.
        auto plain = SceneObject::CreateDetached("Piece");
        plain->AddComponent<LandingRecorder>(&landings);
        stage->GoldCoinModle = zindle::Handle<SceneObject>(c.picture ? coinModel : plain);
        stage->StarCoinModle = zindle::Handle<SceneObject>(c.picture ? starModel : plain);

        auto block = MakeBlock();
        block->SetEnemyType(c.enemyType);
        Steps(1);
        block->SetBlood(10);
        Shoot(*block, 10);
        EXPECT_EQ(Reports().size(), 1u);
        const std::size_t pieces = effects->GetTransform().ChildCount();
        EXPECT_GE(pieces, 2u);
        engine().RunSeconds(2.6);
        EXPECT_EQ(effects->GetTransform().ChildCount(), 0u);
        // One landing for each piece counted after the hit: none is left behind and none is
        // recorded twice.
        ASSERT_EQ(landings.size(), pieces);
        for (const glm::vec3& at : landings) {
            if (c.landsAt == notFlown) {
                EXPECT_GT(glm::length(at - glm::vec3(300, 800, 0)), 1.0f);
                EXPECT_GT(glm::length(at - glm::vec3(-300, 800, 0)), 1.0f);
            } else {
                EXPECT_LT(glm::length(at - c.landsAt), 1e-3);
            }
        }
        // The dead block would otherwise stand in the way of the next case's shot at the same
        // place.
        scene().DestroyImmediate(block->GetSceneObject());
    }
}

TEST_F(EnemyTest, ItSinksEachStepReportsItsOverflowEveryStepAndFreezesInAPause) {
    auto block = MakeBlock(-353);
    block->SetOverflowLuaCall(scripts.FindFunction("OnOverflow"));
    EXPECT_TRUE(block->IsWarn());
    Steps(1);  // −354: 65 above the line is −355
    EXPECT_FLOAT_EQ(block->GetTransform().GetLocalPosition().y, -354.0f);
    EXPECT_EQ(scripts.GetGlobal("Overflows").AsInteger(), 0);
    // The three steps reach -355, -356 and -357. The limit itself counts as overflow, so each of
    // them reports once.
    Steps(3);
    EXPECT_EQ(scripts.GetGlobal("Overflows").AsInteger(), 3) << "again in every step";
    stage->IsSuspendGame = true;
    Steps(10);
    EXPECT_FLOAT_EQ(block->GetTransform().GetLocalPosition().y, -357.0f);
    EXPECT_EQ(scripts.GetGlobal("Overflows").AsInteger(), 3);

    auto high = MakeBlock(-119);
    EXPECT_FALSE(high->IsWarn());
    // The warning begins at -120 inclusive. No step runs between the move and the check, so IsWarn
    // has to read the current position rather than a value kept from an earlier step.
    high->GetTransform().SetLocalPosition({0, -120, 0});
    EXPECT_TRUE(high->IsWarn());
}

}  // namespace
}  // namespace tovrin
