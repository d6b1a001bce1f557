/*
 * Drives the loading screen by looking its parts up by path on every call, so no part is cached.
 * The animation is a chain of short routines: each waits, shows one frame, then starts the next
 * through ExcPlayAnimation. Stopping all routines breaks the chain.
 */
#include "ui/LoadingComponent.h"

#include "platform/base/Log.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tovrin {

namespace {

constexpr double kFrameSeconds = 0.3;
constexpr int kFrameCount = 3;

std::string FramePath(int frame) {
    return "LoadAnimation/" + std::to_string(frame);
}

}  // namespace

zindle::SceneObject* LoadingComponent::Part(const std::string& path) const {
    auto part = GetTransform().Find(path);
    if (part == nullptr) {
        zindle::Log::Error("LoadingComponent: \"" + GetName() + "\" has no part \"" + path + "\"");
        return nullptr;
    }
    return &part->GetSceneObject();
}

void LoadingComponent::SetProgress(const std::string& txt) {
    auto* part = Part("TextProgress");
    if (part == nullptr) return;
    // A part without a Text component is skipped silently; only a missing part is logged, by Part.
    if (auto text = part->GetComponent<zindle::ui::Text>()) text->setText(txt);
}

void LoadingComponent::SetProgressImg(float nowIdx, float totIdx) {
    auto* part = Part("ImgProgress");
    if (part == nullptr) return;
    if (auto image = part->GetComponent<zindle::ui::Image>()) image->setFillAmount(nowIdx / totIdx);
}

void LoadingComponent::PlayAnimation() {
    if (auto* first = Part(FramePath(1))) first->SetActive(true);
    // Frame 1 is already visible, so the chain continues with 2.
    ExcPlayAnimation(2);
}

zindle::RoutineHandle LoadingComponent::ExcPlayAnimation(int idx) {
    return StartRoutine(FrameLoop(idx));
}

zindle::Routine LoadingComponent::FrameLoop(int idx) {
    co_await zindle::WaitForSeconds(kFrameSeconds);
    for (int frame = 1; frame <= kFrameCount; ++frame) {
        // Exactly one index matches, so the other frames are hidden in the same pass.
        if (auto* part = Part(FramePath(frame))) part->SetActive(frame == idx);
    }
    // After frame 3, idx + 1 is 4, past kFrameCount, so the loop wraps to 1.
    const int next = idx + 1 > kFrameCount ? 1 : idx + 1;
    ExcPlayAnimation(next);
}

void LoadingComponent::StopAnimation() {
    StopAllRoutines();
}

void LoadingComponent::ShowLoading() {
    GetSceneObject().SetActive(true);
}

void LoadingComponent::CloseLoading() {
    GetSceneObject().SetActive(false);
    StopAllRoutines();
}

}  // namespace tovrin
