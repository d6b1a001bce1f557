/*
 * Joins one script function to the clicks of a button: AddClick stores the function and listens, a
 * click runs it and then tells the stage, and RemoveClick or OnDestroy releases it.
 */
#include "script/LuaUIEvent.h"

#include "gameplay/MainControl.h"
#include "platform/ui/Button.h"

namespace tovrin {

std::shared_ptr<zindle::Component> LuaUIEvent::MakeCopy() const {
    auto copy = std::make_shared<LuaUIEvent>(*this);
    copy->onClickFuc = {};
    return copy;
}

void LuaUIEvent::AddClick(zindle::lua::ScriptFunction luafunc) {
    if (IsDestroyed() || !luafunc || onClickFuc) return;
    onClickFuc = std::move(luafunc);
    if (auto button = GetSceneObject().GetComponent<zindle::ui::Button>()) {
        // The listener is kept by the button, which may outlive this component, so it captures a
        // handle and tests it instead of using a bare this.
        auto self = zindle::Handle<LuaUIEvent>::FromRaw(this);
        button->onClick().AddListener([self] {
            if (self) self->OnButtonClick();
        });
    }
}

void LuaUIEvent::OnButtonClick() {
    if (!onClickFuc) return;
    onClickFuc.Call(GetSceneObjectHandle());
    // Interval event 5: a click happened. A script error above leaves before it.
    if (auto stage = MainControl::Instance()) stage->ExcIntervalCallback(5);
}

void LuaUIEvent::RemoveClick() {
    if (auto button = GetSceneObject().GetComponent<zindle::ui::Button>()) {
        button->onClick().RemoveAllListeners();
    }
    if (onClickFuc) onClickFuc.Release();
    onClickFuc = {};
}

void LuaUIEvent::OnDestroy() {
    if (onClickFuc) onClickFuc.Release();
    onClickFuc = {};
}

}  // namespace tovrin
