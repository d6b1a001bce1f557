#pragma once
// The component on the root of the play stage: the stage's shared nodes, its pause switch and
// the single door through which numbered interval events reach the scripts, its fish timers and
// the scrolling, recolouring backdrop.

#include <array>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "platform/lua/ScriptFunction.h"
#include "platform/scene/Behaviour.h"

namespace zindle {
class Camera;
}

namespace tovrin {

class MainControl : public zindle::Behaviour {
  public:
    /// Default seconds of unpaused play between interval events 1, between events 6, before a
    /// fish wave, and the length of a wave.
    static constexpr float kSpecialFishPeriod = 120.0f;
    static constexpr float kBigFishPeriod = 60.0f;
    static constexpr float kFishsPeriod = 300.0f;
    static constexpr float kFishsDuration = 25.0f;
    /// Local units the backdrop rises per physics step while it scrolls.
    static constexpr float kMapScrollStep = 8.0f;

    /// The live stage: the last one started. Tests absent once that stage is destroyed.
    static zindle::Handle<MainControl> Instance() { return instance; }
    /// The same as a plain pointer, for a read that ends before anything else runs: it takes no
    /// reference, which the per-step pause tests of every block and fish would pay for.
    static MainControl* Live() { return instance.Peek(); }
    static zindle::Handle<MainControl> instance;

    /// Projects `posInScene` through `sceneCamera` to viewport coordinates, unprojects them
    /// through `uiCamera`, moves `uiTarget` there (in world space) and returns its local x and y.
    static glm::vec3 ScenePositionToUIPosition(const zindle::Camera& sceneCamera,
                                               const zindle::Camera& uiCamera, glm::vec3 posInScene,
                                               zindle::Transform& uiTarget);

    /// Replaces the receiver of interval events; the earlier one is dropped, not released.
    void SetIntervalCallback(zindle::lua::ScriptFunction callback);
    /// Calls the receiver with `nType` when one is set; otherwise nothing happens.
    void ExcIntervalCallback(int nType);
    /// Replaces the receiver of fish-wave switches (called with true as a wave begins, false as
    /// it ends).
    void SetFishsCallback(zindle::lua::ScriptFunction callback);

    /// Current world positions of the money and star counters. Throw MissingObjectError naming
    /// the counter while it is unset or gone (scripts may clear it).
    glm::vec3 GetCoinPos() const;
    glm::vec3 GetAddStarPos() const;
    /// The same, or nothing while the counter is unset or gone.
    std::optional<glm::vec3> FindCoinPos() const;
    std::optional<glm::vec3> FindAddStarPos() const;
    /// Switches the player's cannon on `OperLaunch`; switching it on also fires at `pos`.
    void SetOperLaunch(bool isLaunch, glm::vec3 pos);
    void ShowUpLevelEffect(bool isCanUp) { IsCanUpLevel = isCanUp; }

    /// Colours "Map1" (c1, c2), "Map2" (c2, c3) and "Map3" (c3, c4) under `Maps`, found by name.
    void SetMapColor(const std::string& curCol1, const std::string& curCol2,
                     const std::string& nextCol1, const std::string& nextCol2);
    /// Starts the backdrop scroll over the heights of the first two tiles; the colours are
    /// applied when it ends.
    void PlayUpdateMapAmi(const std::string& curCol1, const std::string& curCol2,
                          const std::string& nextCol1, const std::string& nextCol2);
    /// Ends the scroll at once: the third tile takes the first one's role, the other two go back
    /// to their captured places and take the captured colours.
    void PlayMapEnd();

    // Set by the stage's scene data; scripts read and write them.
    zindle::Handle<zindle::Transform> TopContainer;
    zindle::Handle<zindle::Transform> EnemyContainer;
    zindle::Handle<zindle::Transform> BottomContainer;
    zindle::Handle<zindle::Transform> EffectContainer;
    zindle::Handle<zindle::Transform> GiftContainer;
    zindle::Handle<zindle::Transform> Maps;
    zindle::Handle<zindle::Transform> LaunchContainer;
    zindle::Handle<zindle::Transform> TxtMoney;
    zindle::Handle<zindle::SceneObject> GoldCoinModle;
    zindle::Handle<zindle::SceneObject> StarCoinModle;
    zindle::Handle<zindle::SceneObject> OperLaunch;
    zindle::Handle<zindle::SceneObject> AddStar;
    /// The pause switch; only scripts change it.
    bool IsSuspendGame = false;

    /// The stage clock's periods in seconds, from the scene data (a short game plays them
    /// faster); values that are not positive mean the defaults above.
    float specialFishPeriod = kSpecialFishPeriod;
    float bigFishPeriod = kBigFishPeriod;
    float fishsPeriod = kFishsPeriod;
    float fishsDuration = kFishsDuration;

    bool IsCanUpLevel = false;
    float fishsTimer = 0.0f;
    float specialFishTimer = 0.0f;
    float bigFishTimer = 0.0f;
    float fishsContinueTimer = 0.0f;
    bool IsPlayFishsing = false;
    std::array<glm::vec3, 3> mapPos{};
    std::array<std::string, 4> mapColors{};
    /// The tiles by role: 0 is on screen, 1 and 2 follow it.
    std::array<zindle::Handle<zindle::Transform>, 3> transMaps{};
    bool PlayUpdateMap = false;
    float UpdateMapHeight = 0.0f;

    std::string TypeName() const override { return "MainControl"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const zindle::CloneMap& map) override;

  protected:
    void Start() override;
    void FixedUpdate() override;

  private:
    void AdvanceMapScroll();
    /// Gives the tile's ColoredTape the two colours; a tile without one is logged and skipped.
    static void ColorTile(const zindle::Handle<zindle::Transform>& tile, const std::string& top,
                          const std::string& bottom);

    zindle::lua::ScriptFunction onLuaCall;
    zindle::lua::ScriptFunction onFishsLuaCall;
};

}  // namespace tovrin
