/*
 * Takes a falling block from its first hit-point value to the script call that reports its end.
 * FixedUpdate lowers it and raises the overflow call, while contacts and triggers both lead to
 * Touch, which subtracts the damage and either refreshes the label and flashes, or plays the
 * bursts and calls the kill receiver. The block does not destroy itself; that is left to the
 * receiver. Coins, stars and the explosion are parented to the stage's containers instead of the
 * block, so they can play on after it is gone.
 */
#include "gameplay/Enemy.h"

#include <optional>
#include <string>

#include "gameplay/Bullet.h"
#include "gameplay/EnemyControl.h"
#include "gameplay/GameTools.h"
#include "gameplay/MainControl.h"
#include "platform/base/Log.h"
#include "platform/base/RandomGenerator.h"
#include "platform/scene/Clone.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tovrin {

namespace {

/// Channels above 1 clamp when drawn: the copy turns white as it fades to this opacity.
constexpr glm::vec4 kFlashColor{255.0f, 255.0f, 255.0f, 0.3f};
// End colour of a burst piece: the same overbright white at zero opacity, so the piece whitens
// while it vanishes.
constexpr glm::vec4 kFadedColor{255.0f, 255.0f, 255.0f, 0.0f};

// Gives an empty handle when the child does not exist, so callers test the handle before each use.
zindle::Handle<zindle::ui::Text> ChildText(zindle::Transform& parent, std::string_view name) {
    auto child = parent.Find(name);
    return child ? child->GetSceneObject().GetComponent<zindle::ui::Text>()
                 : zindle::Handle<zindle::ui::Text>();
}

/// Clones a burst piece under the stage's effect container at the block's local position.
zindle::Handle<zindle::SceneObject> BurstPiece(const zindle::SceneObject& model,
                                               zindle::Transform& container, glm::vec3 at,
                                               float scale) {
    auto piece = zindle::Clone(model, &container.GetSceneObject(), true);
    // Activated explicitly, so that a template kept inactive still yields a visible piece.
    piece->SetActive(true);
    piece->GetTransform().SetLocalScale({scale, scale, scale});
    // Only x and y come from the block; the piece keeps the depth it was cloned with.
    piece->GetTransform().SetLocalPosition(
        {at.x, at.y, piece->GetTransform().GetLocalPosition().z});
    return piece;
}

constexpr float kFadeSeconds = 1.5f;

/// Fades the piece's picture after `delay` and destroys the piece when the fade ends; a piece
/// without a picture goes when its fade would have ended.
void FadeAndRemove(const zindle::Handle<zindle::SceneObject>& piece, float delay) {
    auto image = piece->GetComponent<zindle::ui::Image>();
    if (!image) {
        zindle::Engine::Current().GetScene().Destroy(*piece, delay + kFadeSeconds);
        return;
    }
    // The lambda holds its own copy of the handle and tests it at the end, because the piece may
    // have been destroyed by other means during the delay or the fade.
    zindle::TweenSystem::Of(piece->GetScene()->GetEngine())
        .ColorTo(*image, kFadedColor, kFadeSeconds)
        .SetDelay(delay)
        .OnComplete([piece] {
            if (piece) zindle::Engine::Current().GetScene().Destroy(*piece);
        });
}

}  // namespace

// Called from Start and also from SetBlood, which may run before Start has found the labels.
void Enemy::FindLabels() {
    TxtBlood = ChildText(GetTransform(), "TxtBlood");
    TxtUint = ChildText(GetTransform(), "TxtUint");
}

void Enemy::Start() {
    FindLabels();
    // FixedUpdate writes this x and z back in every step, so a later sideways move of the
    // transform alone is undone; change pos as well.
    pos = GetTransform().GetLocalPosition();
    auto shadow = GetTransform().Find("imgShadow");
    goShadow = shadow ? shadow->GetSceneObjectHandle() : zindle::Handle<zindle::SceneObject>();
    transShadowCon = GetTransform().Find("shadowContainer");
}

// Shows the number and its unit in separate labels: 12345 gives "1" and "M". A missing label is
// skipped, but the value is still stored. Touch also comes through here after a surviving hit, and
// the -1 marker keeps that call from replacing the initial value.
void Enemy::SetBlood(std::int64_t blood) {
    if (!TxtBlood) FindLabels();
    bloodVal = blood;
    const auto unit = GameTools::UnitConvert(blood);
    if (TxtBlood) TxtBlood->setText(unit[0]);
    if (TxtUint) TxtUint->setText(unit[1]);
    if (initBlood == -1) initBlood = blood;
}

void Enemy::SetBeAttackedLuaCall(zindle::lua::ScriptFunction luaFunc) {
    beAttackedLuaCall = std::move(luaFunc);
}

void Enemy::SetOverflowLuaCall(zindle::lua::ScriptFunction luaFunc) {
    overflowLuaCall = std::move(luaFunc);
}

// With the default overflowY of -420 this turns true at y = -120 and stays true further down.
bool Enemy::IsWarn() const {
    return GetTransform().GetLocalPosition().y - 300.0f <= overflowY;
}

void Enemy::FixedUpdate() {
    const MainControl* stage = MainControl::Live();
    if (stage != nullptr && stage->IsSuspendGame) return;
    // The height is read from the transform again, so a vertical move made elsewhere is kept and
    // the descent goes on from there.
    pos.y = GetTransform().GetLocalPosition().y - kDescentStep;
    GetTransform().SetLocalPosition(pos);
    // With the default line at -420 the call starts at y = -355 and repeats in each unsuspended
    // step until the block is removed or the receiver is cleared.
    if (pos.y - 65.0f <= overflowY && overflowLuaCall) overflowLuaCall.Call();
}

// Hit points may end below zero: 3 left and an attack of 5 report "-2". An object tagged as a
// bullet but without a Bullet component does no damage, yet still makes the block flash.
void Enemy::Touch(const zindle::ContactInfo& contact) {
    if (!contact.other || !contact.other->CompareTag("Bullet")) return;
    auto bullet = contact.other->GetComponent<Bullet>();
    bloodVal -= bullet ? bullet->GetAttack() : 0;
    if (bloodVal >= 1) {
        SetBlood(bloodVal);
        Flash();
    } else if (beAttackedLuaCall) {
        // The bursts run before the report because they read this block's position, which may be
        // gone once the receiver returns. A star block bursts into stars alone, without the
        // explosion.
        if (enemyType == kStarType) {
            BombStar();
        } else {
            BombGoldCoin(false);
            BombParticle();
        }
        // Taken out first: the receiver may destroy this block.
        zindle::lua::ScriptFunction receiver = std::move(beAttackedLuaCall);
        // With the member empty, a further contact takes the flash branch below, so a kill is
        // reported once. After the call only the local receiver is used, never a member.
        beAttackedLuaCall = {};
        receiver.Call(std::to_string(bloodVal), std::to_string(initBlood), enemyType, true);
        receiver.Release();
    } else {
        Flash();
    }
}

// Each hit gets its own copy of the shadow picture, so quick hits overlap instead of restarting
// one another. The copies sit in the block's shadow container and sink with it. Without the shadow
// or its container nothing is drawn.
void Enemy::Flash() {
    if (!goShadow || !transShadowCon) return;
    auto copy = zindle::Clone(*goShadow, &transShadowCon->GetSceneObject(), true);
    copy->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    copy->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    auto& tweens = zindle::TweenSystem::Of(GetSceneObject().GetScene()->GetEngine());
    tweens.ScaleLocal(copy->GetTransform(), {1.3f, 1.2f, 1.0f}, 0.2f)
        .SetEase(zindle::Ease::OutQuad);
    auto image = copy->GetComponent<zindle::ui::Image>();
    if (!image) {
        // With no picture to fade, the copy is removed after the time its growth takes.
        zindle::Engine::Current().GetScene().Destroy(*copy, 0.2);
        return;
    }
    // Colour and growth both last 0.2 seconds, so destroying the copy when the colour ends does
    // not cut the growth short.
    tweens.ColorTo(*image, kFlashColor, 0.2f).SetEase(zindle::Ease::OutQuad).OnComplete([copy] {
        if (copy) zindle::Engine::Current().GetScene().Destroy(*copy);
    });
}

void Enemy::BombGoldCoin(bool /*IsBank*/) {
    auto stage = MainControl::Instance();
    if (!stage || !stage->GoldCoinModle || !stage->EffectContainer) {
        zindle::Log::Warning("Enemy: no live stage with a coin template and an effect container");
        return;
    }
    auto& random = zindle::Engine::Current().GetRandom();
    auto& tweens = zindle::TweenSystem::Of(GetSceneObject().GetScene()->GetEngine());
    const glm::vec3 from = GetTransform().GetLocalPosition();
    const std::optional<glm::vec3> counter = stage->FindCoinPos();
    if (!counter) zindle::Log::Warning("Enemy: the stage has no money counter; the coins stay put");
    const int count = random.RangeInclusive(5, 9);
    // Each coin draws its own offset, up to 200 units either way on both axes, and takes half a
    // second to reach it.
    for (int i = 1; i <= count; ++i) {
        auto coin = BurstPiece(*stage->GoldCoinModle, *stage->EffectContainer, from, 2.0f);
        const float dx = static_cast<float>(random.RangeInclusive(-200, 199));
        const float dy = static_cast<float>(random.RangeInclusive(-200, 199));
        tweens.MoveLocal(coin->GetTransform(), {from.x + dx, from.y + dy, 1.0f}, 0.5f)
            .SetEase(zindle::Ease::OutSine);
        // Coins 1 to 4 get -0.3 to 0 and set off without a delay; coin 5 waits 0.1 seconds and
        // coin 9 waits 0.5.
        const float flightDelay = 0.1f * static_cast<float>(i) - 0.4f;
        if (counter) {
            auto flight = tweens.MoveWorld(coin->GetTransform(), *counter, 1.0f)
                              .SetEase(zindle::Ease::InQuad);
            if (flightDelay > 0.0f) flight.SetDelay(flightDelay);
        }
        // Coin 9 starts fading at 0.9 seconds and is gone at 2.4, while its flight ends at 1.5, so
        // it arrives before it disappears. Without a counter the coins still scatter, fade and are
        // removed here.
        FadeAndRemove(coin, 0.1f * static_cast<float>(i));
    }
}

void Enemy::BombStar() {
    auto stage = MainControl::Instance();
    if (!stage || !stage->StarCoinModle || !stage->EffectContainer) {
        zindle::Log::Warning("Enemy: no live stage with a star template and an effect container");
        return;
    }
    auto& random = zindle::Engine::Current().GetRandom();
    auto& tweens = zindle::TweenSystem::Of(GetSceneObject().GetScene()->GetEngine());
    const glm::vec3 from = GetTransform().GetLocalPosition();
    const std::optional<glm::vec3> counter = stage->FindAddStarPos();
    if (!counter) zindle::Log::Warning("Enemy: the stage has no star counter; the stars stay put");
    const int count = random.RangeInclusive(2, 4);
    // Drawn once, before the loop, so that the stars share one offset and form a line. With an
    // offset of (50, -30), star 1 goes to (50, -30) from the block and star 2 to (70, -10).
    const float dx = static_cast<float>(random.RangeInclusive(-200, 199));
    const float dy = static_cast<float>(random.RangeInclusive(-200, 199));
    for (int j = 1; j <= count; ++j) {
        const float jf = static_cast<float>(j);
        const float s = 10.0f * jf * (jf - 1.0f);  // 0, 20, 60, 120: a diagonal line
        auto star = BurstPiece(*stage->StarCoinModle, *stage->EffectContainer, from, 1.0f);
        tweens.MoveLocal(star->GetTransform(), {from.x + dx + s, from.y + dy + s, 1.0f}, 1.0f)
            .SetEase(zindle::Ease::OutSine);
        if (counter) {
            tweens.MoveWorld(star->GetTransform(), *counter, 1.0f)
                .SetEase(zindle::Ease::InQuad)
                .SetDelay(0.1f * jf + 0.1f);
        }
        // Star 1 flies from 0.2 to 1.2 seconds and fades from 0.6 to 2.1, so it is still visible
        // when it arrives.
        FadeAndRemove(star, 0.1f * jf + 0.5f);
    }
}

void Enemy::BombParticle() {
    auto stage = MainControl::Instance();
    auto control = stage && stage->EnemyContainer
                       ? stage->EnemyContainer->GetSceneObject().GetComponent<EnemyControl>()
                       : zindle::Handle<EnemyControl>();
    if (!control) {
        zindle::Log::Warning("Enemy: no live stage with an EnemyControl to play the explosion");
        return;
    }
    // PlayBoom reads the position in the enemy container's local space, so the explosion lands on
    // the block when the block is a direct child of that container.
    control->PlayBoom(GetTransform().GetLocalPosition());
}

// Settles the tweens that still target the shadow container's children, then empties both
// receivers so that a dead block holds no script function.
void Enemy::OnDestroy() {
    // The tweens of the flash copies end at their final values (none left at engine teardown).
    zindle::Scene* scene = GetSceneObject().GetScene();
    if (transShadowCon && scene && scene->GetEngine().HasService<zindle::TweenSystem>()) {
        auto& tweens = zindle::TweenSystem::Of(scene->GetEngine());
        for (std::size_t i = 0; i < transShadowCon->ChildCount(); ++i)
            tweens.KillTargetsOf(transShadowCon->GetChild(i).GetSceneObject(), true);
    }
    beAttackedLuaCall = {};
    overflowLuaCall = {};
}

// Passes the handles through the clone map so that a copied block works on its own labels and
// shadow. A new handle field that points inside the block needs a line here too.
void Enemy::RemapReferences(const zindle::CloneMap& map) {
    TxtBlood = map.Remap(TxtBlood);
    TxtUint = map.Remap(TxtUint);
    goShadow = map.Remap(goShadow);
    transShadowCon = map.Remap(transShadowCon);
}

}  // namespace tovrin
