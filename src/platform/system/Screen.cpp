/*
 * Looks the application up afresh on each call and keeps no size of its own. width(), height() and
 * size() go through the current engine, while SizeOf() asks the engine it is given, which need not
 * be the current one.
 */
#include "platform/system/Screen.h"

#include "platform/scene/Engine.h"
#include "platform/system/Application.h"

namespace zindle {

namespace {
constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
}  // namespace

namespace {
const Application* CurrentApplication() {
    // The order matters: Engine::Current() is reached only once HasCurrent() has said yes. Null
    // tells the callers to fall back to the default size.
    if (!Engine::HasCurrent() || !Application::HasOn(Engine::Current())) return nullptr;
    return &Application::Of(Engine::Current());
}
}  // namespace

int Screen::width() {
    const Application* application = CurrentApplication();
    return application != nullptr ? application->screenWidth() : kDefaultWidth;
}

int Screen::height() {
    const Application* application = CurrentApplication();
    return application != nullptr ? application->screenHeight() : kDefaultHeight;
}

glm::vec2 Screen::SizeOf(const Engine& engine) {
    if (!Application::HasOn(engine)) return {kDefaultWidth, kDefaultHeight};
    const Application& application = Application::Of(engine);
    return {static_cast<float>(application.screenWidth()),
            static_cast<float>(application.screenHeight())};
}

glm::vec2 Screen::size() {
    return {static_cast<float>(width()), static_cast<float>(height())};
}

}  // namespace zindle
