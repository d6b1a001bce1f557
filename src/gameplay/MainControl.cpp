/*
 * Runs the stage clock and the backdrop scroll from the fixed physics step, and passes interval
 * events and fish-wave switches to two script callbacks. Start publishes the stage as the live
 * instance and looks up the three tiles by name. PlayUpdateMapAmi then captures their places, the
 * colours and the distance, later steps move the tiles, and PlayMapEnd rotates their roles.
 * Pausing or a playing ad stops the clock and the scroll together.
 */
#include "gameplay/MainControl.h"

#include "gameplay/TankController.h"
#include "platform/base/ColorUtility.h"
#include "platform/base/Log.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/ui/ColoredTape.h"
#include "services/RewardedVideoMgr.h"

namespace tovrin {

zindle::Handle<MainControl> MainControl::instance;

namespace {

// A tile that is not a RectTransform counts as height 0, so it adds nothing to the scroll
// distance.
float RectHeight(const zindle::Handle<zindle::Transform>& tile) {
    auto* rect = dynamic_cast<zindle::RectTransform*>(tile.Get());
    return rect == nullptr ? 0.0f : rect->GetRect().height;
}

/// A period from the scene data, or its default when the data gives none that can run.
float StagePeriod(float configured, float fallback) {
    // Zero must not pass: a timer is always at or past 0, so the event would fire on every step.
    // Not-a-number fails the comparison too and takes the default.
    return configured > 0.0f ? configured : fallback;
}

}  // namespace

glm::vec3 MainControl::ScenePositionToUIPosition(const zindle::Camera& sceneCamera,
                                                 const zindle::Camera& uiCamera,
                                                 glm::vec3 posInScene,
                                                 zindle::Transform& uiTarget) {
    const glm::vec3 viewport = sceneCamera.WorldToViewportPoint(posInScene);
    uiTarget.SetPosition(uiCamera.ViewportToWorldPoint(viewport));
    // The local position is read after the world move, so it is expressed in the space of
    // uiTarget's parent. Only the returned z is flattened to 0; uiTarget keeps the depth it was
    // given.
    const glm::vec3 local = uiTarget.GetLocalPosition();
    return {local.x, local.y, 0.0f};
}

void MainControl::SetIntervalCallback(zindle::lua::ScriptFunction callback) {
    onLuaCall = std::move(callback);
}

void MainControl::ExcIntervalCallback(int nType) {
    if (onLuaCall) onLuaCall.Call(nType);
}

void MainControl::SetFishsCallback(zindle::lua::ScriptFunction callback) {
    onFishsLuaCall = std::move(callback);
}

glm::vec3 MainControl::GetCoinPos() const {
    if (auto pos = FindCoinPos()) return *pos;
    throw zindle::MissingObjectError("MainControl.GetCoinPos: TxtMoney is not set");
}

glm::vec3 MainControl::GetAddStarPos() const {
    if (auto pos = FindAddStarPos()) return *pos;
    throw zindle::MissingObjectError("MainControl.GetAddStarPos: AddStar is not set");
}

std::optional<glm::vec3> MainControl::FindCoinPos() const {
    if (!TxtMoney) return std::nullopt;
    return TxtMoney->GetPosition();
}

std::optional<glm::vec3> MainControl::FindAddStarPos() const {
    if (!AddStar) return std::nullopt;
    return AddStar->GetTransform().GetPosition();
}

void MainControl::SetOperLaunch(bool isLaunch, glm::vec3 pos) {
    auto cannon = OperLaunch->GetComponent<TankController>();
    if (!cannon) {
        zindle::Log::Error("MainControl: OperLaunch carries no TankController");
        return;
    }
    cannon->isLaunch = isLaunch;
    // Switching off only clears the flag, and pos is then unused.
    if (isLaunch) cannon->SetFreeShooting(pos);
}

void MainControl::ColorTile(const zindle::Handle<zindle::Transform>& tile, const std::string& top,
                            const std::string& bottom) {
    if (!tile) return;
    auto tape = tile->GetSceneObject().GetComponent<zindle::ui::ColoredTape>();
    if (!tape) {
        zindle::Log::Error("MainControl: the backdrop tile " + tile->GetName() +
                           " carries no ColoredTape");
        return;
    }
    tape->setColors(
        {zindle::ColorUtility::ParseOrClear(top), zindle::ColorUtility::ParseOrClear(bottom)});
}

void MainControl::SetMapColor(const std::string& curCol1, const std::string& curCol2,
                              const std::string& nextCol1, const std::string& nextCol2) {
    // Neighbouring tiles share a colour, the bottom of one being the top of the next, so the
    // backdrop runs on without a seam. Names stay with their nodes, whereas the roles in transMaps
    // change after each scroll.
    if (!Maps) return;
    ColorTile(Maps->Find("Map1"), curCol1, curCol2);
    ColorTile(Maps->Find("Map2"), curCol2, nextCol1);
    ColorTile(Maps->Find("Map3"), nextCol1, nextCol2);
}

void MainControl::PlayUpdateMapAmi(const std::string& curCol1, const std::string& curCol2,
                                   const std::string& nextCol1, const std::string& nextCol2) {
    mapColors = {curCol1, curCol2, nextCol1, nextCol2};
    // Places are captured before the tiles move, because PlayMapEnd puts tiles back on them.
    for (std::size_t i = 0; i < transMaps.size(); ++i) {
        mapPos[i] = transMaps[i] ? transMaps[i]->GetLocalPosition() : glm::vec3(0.0f);
    }
    UpdateMapHeight = RectHeight(transMaps[0]) + RectHeight(transMaps[1]);
    PlayUpdateMap = true;
}

void MainControl::PlayMapEnd() {
    PlayUpdateMap = false;
    // The swap comes first, so the indices below mean the new roles: the old first tile, now
    // scrolled past, goes to the third place. The new tile 0 stays where the scroll left it and
    // keeps its colours.
    std::swap(transMaps[0], transMaps[2]);
    if (transMaps[1]) transMaps[1]->SetLocalPosition(mapPos[1]);
    if (transMaps[2]) transMaps[2]->SetLocalPosition(mapPos[2]);
    ColorTile(transMaps[1], mapColors[0], mapColors[1]);
    ColorTile(transMaps[2], mapColors[1], mapColors[2]);
}

void MainControl::AdvanceMapScroll() {
    // UpdateMapHeight is the distance still to go. From 20 it falls to 12, 4 and −4, giving moves
    // of 8, 8 and 4, which add up to 20. From 16 the moves are 8, 8 and 0, so an exact multiple
    // ends one step later.
    UpdateMapHeight -= kMapScrollStep;
    // The last step covers only what was left of the distance.
    const float move = UpdateMapHeight >= 0.0f ? kMapScrollStep : UpdateMapHeight + kMapScrollStep;
    for (auto& tile : transMaps) {
        if (!tile) continue;
        tile->SetLocalPosition({0.0f, tile->GetLocalPosition().y + move, 0.0f});
    }
    // A move shorter than a full step marks the end. This waits until after the loop because
    // PlayMapEnd reorders the tiles and sets their places.
    if (move != kMapScrollStep) PlayMapEnd();
}

void MainControl::Start() {
    instance = zindle::Handle<MainControl>::FromRaw(this);
    for (std::size_t i = 0; i < transMaps.size(); ++i) {
        transMaps[i] = Maps ? Maps->Find("Map" + std::to_string(i + 1)) : nullptr;
    }
}

void MainControl::FixedUpdate() {
    // Returning before any time is added makes a pause cost nothing: each timer resumes where it
    // stood.
    if (RewardedVideoMgr::AdPlaying() || IsSuspendGame) return;
    const auto dt = static_cast<float>(zindle::Engine::Current().GetTime().fixedDeltaTime());
    specialFishTimer += dt;
    if (specialFishTimer >= StagePeriod(specialFishPeriod, kSpecialFishPeriod)) {
        ExcIntervalCallback(1);
        // The timer restarts from 0 after the callback, so time past the period is dropped and a
        // value the script wrote to it meanwhile is lost.
        specialFishTimer = 0.0f;
    }
    bigFishTimer += dt;
    if (bigFishTimer >= StagePeriod(bigFishPeriod, kBigFishPeriod)) {
        ExcIntervalCallback(6);
        bigFishTimer = 0.0f;
    }
    if (!IsPlayFishsing) {
        fishsTimer += dt;
        if (fishsTimer >= StagePeriod(fishsPeriod, kFishsPeriod)) {
            // The wave state is set before the script is called, so the callback already sees the
            // wave running.
            fishsContinueTimer = 0.0f;
            IsPlayFishsing = true;
            if (onFishsLuaCall) onFishsLuaCall.Call(true);
        }
    }
    // Tested anew rather than as an else, so the step that starts a wave also counts toward its
    // length.
    if (IsPlayFishsing) {
        fishsContinueTimer += dt;
        if (fishsContinueTimer >= StagePeriod(fishsDuration, kFishsDuration)) {
            IsPlayFishsing = false;
            if (onFishsLuaCall) onFishsLuaCall.Call(false);
        }
        // Holding the timers at 0 through the wave makes all periods start afresh when it ends.
        // With the defaults, event 1 comes at about 120 and 240 seconds, the wave at 300, and the
        // next event 1 near 445 (300 + 25 + 120).
        fishsTimer = specialFishTimer = bigFishTimer = 0.0f;
    }
    // Runs last, so a scroll started by a callback above takes its first move in the same step.
    if (PlayUpdateMap) AdvanceMapScroll();
}

// Covers each node handle the object holds, the tiles included since Start may already have filled
// them. A handle added to the class needs its line here.
void MainControl::RemapReferences(const zindle::CloneMap& map) {
    TopContainer = map.Remap(TopContainer);
    EnemyContainer = map.Remap(EnemyContainer);
    BottomContainer = map.Remap(BottomContainer);
    EffectContainer = map.Remap(EffectContainer);
    GiftContainer = map.Remap(GiftContainer);
    Maps = map.Remap(Maps);
    LaunchContainer = map.Remap(LaunchContainer);
    TxtMoney = map.Remap(TxtMoney);
    GoldCoinModle = map.Remap(GoldCoinModle);
    StarCoinModle = map.Remap(StarCoinModle);
    OperLaunch = map.Remap(OperLaunch);
    AddStar = map.Remap(AddStar);
    for (auto& tile : transMaps) tile = map.Remap(tile);
}

}  // namespace tovrin
