#pragma once
// An engine with the event system, an overlay canvas over a 1080 x 1920 screen and helpers to
// place boxes and drive the pointer frame by frame.

#include "platform/scene/Engine.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/SceneObject.h"
#include "platform/system/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <string>

namespace tovrin::test {

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        canvasObject = zindle::SceneObject::Create("Canvas", nullptr, true);
        canvas = canvasObject->AddComponent<zindle::ui::Canvas>();
    }

    /// A RectTransform child of `parent` (the canvas when null) centred at `centre` in the
    /// parent's local space (canvas units are screen pixels from the screen centre), with an
    /// Image unless `image` is false.
    zindle::Handle<zindle::SceneObject> Box(const std::string& name, glm::vec2 centre,
                                            glm::vec2 size, zindle::SceneObject* parent = nullptr,
                                            bool image = true) {
        auto box = zindle::SceneObject::Create(name, parent ? parent : canvasObject.Get(), true);
        auto& rect = static_cast<zindle::RectTransform&>(box->GetTransform());
        rect.setSizeDelta(size);
        rect.setAnchoredPosition(centre);
        if (image) box->AddComponent<zindle::ui::Image>();
        return box;
    }

    /// The screen point of a canvas-local point (the overlay canvas covers the screen).
    static glm::vec2 Screen(glm::vec2 canvasPoint) { return canvasPoint + glm::vec2(540, 960); }

    void Press(glm::vec2 canvasPoint) {
        input.BeginTouch(Screen(canvasPoint));
        engine.Step();
    }
    void MoveTo(glm::vec2 canvasPoint) {
        input.MoveTouch(Screen(canvasPoint));
        engine.Step();
    }
    void Release() {
        input.EndTouch();
        engine.Step();
    }
    void Tap(glm::vec2 canvasPoint) {
        Press(canvasPoint);
        Release();
    }

    zindle::Engine engine;
    zindle::ui::EventSystem& events = zindle::ui::EventSystem::Install(engine);
    zindle::Input& input = zindle::Input::Of(engine);
    zindle::Handle<zindle::SceneObject> canvasObject;
    zindle::Handle<zindle::ui::Canvas> canvas;
};

}  // namespace tovrin::test
