#include "platform/system/Screen.h"

#include "platform/scene/Engine.h"
#include "platform/system/Application.h"

namespace zindle {

namespace {
constexpr int kDefaultWidth = 1080;
constexpr int kDefaultHeight = 1920;
}  // namespace

int Screen::width() {
    return Engine::HasCurrent() ? Engine::Current().GetApplication().screenWidth() : kDefaultWidth;
}

int Screen::height() {
    return Engine::HasCurrent() ? Engine::Current().GetApplication().screenHeight()
                                : kDefaultHeight;
}

glm::vec2 Screen::size() {
    return {static_cast<float>(width()), static_cast<float>(height())};
}

}  // namespace zindle
