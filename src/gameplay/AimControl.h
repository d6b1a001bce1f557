#pragma once
// The touch aim control on the stage's aim surface: while a finger is down it shows the aim
// marker under it, publishes the class-wide aim state the cannon reads in its physics step, and
// switches the player's cannon on and off through the stage. Its timer raises interval event 2
// while aiming and event 3 after a long time without.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/ui/EventHandlers.h"

namespace tovrin {

class AimControl : public zindle::Behaviour,
                   public zindle::ui::IPointerDownHandler,
                   public zindle::ui::IDragHandler,
                   public zindle::ui::IPointerUpHandler {
  public:
    /// Seconds after which the aiming event (2) and the idle event (3) repeat.
    static constexpr float kAimingEventPeriod = 0.2f;
    static constexpr float kIdleEventPeriod = 20.0f;

    /// A touch is down on the aim surface. Kept when a stage ends.
    static bool IsAiming;
    /// World position of the aim marker at the last touch event. Kept when a stage ends.
    static glm::vec3 aimPos;

    void OnPointerDown(zindle::ui::PointerEventData& eventData) override;
    void OnDrag(zindle::ui::PointerEventData& eventData) override;
    void OnPointerUp(zindle::ui::PointerEventData& eventData) override;

    /// Puts the marker under the pointer at `screenPoint` (pixels from the bottom left) and
    /// publishes its world position as aimPos.
    void PlaceMarker(glm::vec2 screenPoint);

    /// Seconds since the last touch-down, touch-up or interval event.
    float timer = 0.0f;
    /// The aim marker.
    zindle::Handle<zindle::Transform> transAim;

    std::string TypeName() const override { return "AimControl"; }
    std::shared_ptr<zindle::Component> MakeCopy() const override { return CopyOf(*this); }
    void RemapReferences(const zindle::CloneMap& map) override;

  protected:
    void FixedUpdate() override;

  private:
    /// The live stage's ExcIntervalCallback / SetOperLaunch; without a stage, one warning until
    /// a stage is back, and nothing else.
    void RaiseInterval(int nType);
    void SwitchCannon(bool isLaunch);
    bool HaveStage();

    bool warnedNoStage_ = false;
};

}  // namespace tovrin
