#include "platform/ui/WindowInputBridge.h"

#include <stdexcept>

#include "platform/graphics/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/system/Input.h"
#include "platform/system/InputEvents.h"
#include "platform/system/Screen.h"
#include "platform/ui/EventSystem.h"

namespace zindle::ui {

void FeedWindowInput(const InputEvents& events, Input& input, float screenHeight) {
    for (const auto& [key, down] : events.keys) down ? input.PressKey(key) : input.ReleaseKey(key);
    if (events.keysLost) input.ReleaseAllKeys();
    if (!events.pointerKnown) return;
    input.SetPointerPosition({events.pointerPosition.x, screenHeight - events.pointerPosition.y});
    // A tap shorter than a frame shows as both; Input keeps both for the frame.
    if (events.pointerPressed) input.PressButton(0);
    if (events.pointerReleased) input.ReleaseButton(0);
    if (events.pointerCanceled) input.CancelAllPointers();
    // The frame ends in the window's state: down again after a quick release and press.
    if (events.pointerHeld) {
        input.PressButton(0);
    } else {
        input.ReleaseButton(0);
    }
}

void InstallWindowInput(Engine& engine) {
    if (!engine.HasService<RenderSystem>())
        throw std::logic_error("InstallWindowInput: install the RenderSystem first");
    const float screenHeight = Screen::SizeOf(engine).y;
    engine.AddHook(FramePhase::Input, [&engine, screenHeight] {
        FeedWindowInput(engine.Service<RenderSystem>().Input(), engine.Service<Input>(),
                        screenHeight);
    });
    EventSystem::Install(engine);
}

}  // namespace zindle::ui
