/*
 * Records labels into the current engine's list while a pass is open; the static calls find that
 * list through Engine::Current().
 */
#include "platform/scene/ImmediateGui.h"

#include "platform/scene/Engine.h"

#include <stdexcept>

namespace zindle {

void ImmediateGui::BeginPass() {
    labels_.clear();
    inPass_ = true;
}

// The labels stay in place, so they can be read until the next BeginPass clears them.
void ImmediateGui::EndPass() {
    inPass_ = false;
}

void ImmediateGui::AddLabel(const Rect& rect, std::string_view text, const GUIStyle& style) {
    labels_.push_back({rect, std::string(text), style});
}

void GUI::Label(const Rect& rect, std::string_view text) {
    Label(rect, text, GUIStyle{});
}

void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
    // HasCurrent comes first because Current() throws its own error without an engine.
    if (!Engine::HasCurrent() || !Engine::Current().Gui().InPass())
        throw std::logic_error("GUI::Label can only be called from OnGUI");
    Engine::Current().Gui().AddLabel(rect, text, style);
}

}  // namespace zindle
