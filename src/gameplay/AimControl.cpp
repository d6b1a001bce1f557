/*
 * Turns pointer input into an aim point and passes it to the stage. Pressing shows and places the
 * marker and switches the launch on, dragging only moves the marker, and releasing hides it and
 * switches the launch off. Between these, FixedUpdate raises timed events, of one type while
 * aiming and another while idle. The aim flag and position are static and so shared by all
 * instances.
 */
#include "gameplay/AimControl.h"

#include "core/DefultObjectManager.h"
#include "gameplay/MainControl.h"
#include "platform/base/Log.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Engine.h"
#include "platform/system/Screen.h"
#include "platform/ui/PointerEventData.h"

namespace tovrin {

namespace {

/// The registry's design width, for a stage run without the start scene.
constexpr int kDesignWidth = 1080;

}  // namespace

bool AimControl::IsAiming = false;
glm::vec3 AimControl::aimPos{0.0f};

void AimControl::PlaceMarker(glm::vec2 screenPoint) {
    if (!transAim) return;
    const int screenWidth = zindle::Screen::width();
    const int screenHeight = zindle::Screen::height();
    auto registry = DefultObjectManager::getInstance();
    const int designWidth = registry ? registry->width : kDesignWidth;
    // One factor from the widths scales both axes; the halves drop their remainders.
    const float s = static_cast<float>(designWidth) / static_cast<float>(screenWidth);
    const float hw = static_cast<float>(screenWidth / 2);
    const float hh = static_cast<float>(screenHeight / 2);
    const float ay = GetTransform().GetLocalPosition().y;
    // On a 540 by 960 screen with design width 1080, s is 2 and the halves are 270 and 480, so the
    // point (300, 500) lands at (60, 40 - ay).
    transAim->SetLocalPosition({s * (screenPoint.x - hw), s * (screenPoint.y - hh) - ay, 1.0f});
    aimPos = transAim->GetPosition();
}

void AimControl::OnPointerDown(zindle::ui::PointerEventData& eventData) {
    if (transAim) transAim->GetSceneObject().SetActive(true);
    // Placed before SwitchCannon, which passes on the aimPos set here.
    PlaceMarker(eventData.position);
    IsAiming = true;
    SwitchCannon(true);
    timer = 0.0f;
}

void AimControl::OnDrag(zindle::ui::PointerEventData& eventData) {
    PlaceMarker(eventData.position);
}

void AimControl::OnPointerUp(zindle::ui::PointerEventData& /*eventData*/) {
    if (transAim) transAim->GetSceneObject().SetActive(false);
    IsAiming = false;
    SwitchCannon(false);
    timer = 0.0f;
}

void AimControl::FixedUpdate() {
    timer += static_cast<float>(zindle::Engine::Current().GetTime().deltaTime());
    if (IsAiming && timer > kAimingEventPeriod) {
        RaiseInterval(2);
        timer = 0.0f;
    } else if (!IsAiming && timer > kIdleEventPeriod) {
        RaiseInterval(3);
        timer = 0.0f;
    }
}

bool AimControl::HaveStage() {
    if (MainControl::Instance()) {
        warnedNoStage_ = false;
        return true;
    }
    // FixedUpdate comes here repeatedly, so the warning is logged once and armed again when a
    // stage is found.
    if (!warnedNoStage_) {
        zindle::Log::Warning("AimControl: no live stage for the aim's events");
        warnedNoStage_ = true;
    }
    return false;
}

void AimControl::RaiseInterval(int nType) {
    if (HaveStage()) MainControl::Instance()->ExcIntervalCallback(nType);
}

void AimControl::SwitchCannon(bool isLaunch) {
    if (HaveStage()) MainControl::Instance()->SetOperLaunch(isLaunch, aimPos);
}

void AimControl::RemapReferences(const zindle::CloneMap& map) {
    transAim = map.Remap(transAim);
}

}  // namespace tovrin
