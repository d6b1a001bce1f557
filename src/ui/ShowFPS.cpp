/*
 * Averages the frame rate over intervals of unscaled time, so slowing or pausing game time doesn't
 * distort it. Update counts and refreshes _fps; OnGUI draws the latest value.
 */
#include "ui/ShowFPS.h"

#include <cstdio>

#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Screen.h"

namespace tovrin {

namespace {

float RealTime(const zindle::Component& component) {
    return static_cast<float>(
        component.GetSceneObject().GetScene()->GetEngine().GetTime().unscaledTime());
}

}  // namespace

void ShowFPS::Start() {
    _lastInterval = RealTime(*this);
    _frames = 0;
    fontStyle = zindle::GUIStyle{40, zindle::Color::White(), false};
}

void ShowFPS::Update() {
    ++_frames;
    const float now = RealTime(*this);
    if (now > _lastInterval + UpdateInterval) {
        // Divides by the time really elapsed, not UpdateInterval: 30 frames in 0.5 s give 60.
        _fps = static_cast<float>(_frames) / (now - _lastInterval);
        _frames = 0;
        _lastInterval = now;
    }
}

std::string ShowFPS::LabelText() const {
    char text[48];
    std::snprintf(text, sizeof text, "FPS:%.2f", static_cast<double>(_fps));
    return text;
}

void ShowFPS::OnGUI() {
    // Half the label's 200 width is subtracted to centre it: a 1920 screen gives x = 860.
    const float x = static_cast<float>(zindle::Screen::width() / 2 - 100);
    zindle::GUI::Label(zindle::Rect{x, 20.0f, 200.0f, 200.0f}, LabelText(), fontStyle);
}

}  // namespace tovrin
