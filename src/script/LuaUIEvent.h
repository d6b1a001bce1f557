#pragma once
// Forwards the clicks of the push button on its object to one script function.

#include "platform/lua/ScriptFunction.h"
#include "platform/scene/Behaviour.h"

namespace tovrin {

/// The first function added stays until RemoveClick; a click calls it with this component's
/// object. The function is released by RemoveClick and by destruction.
class LuaUIEvent : public zindle::Behaviour {
  public:
    /// Nothing when the object is gone, `luafunc` is absent or a function is held already.
    /// Otherwise holds it and listens to the object's button; without a button the function is
    /// held but never called.
    void AddClick(zindle::lua::ScriptFunction luafunc);
    /// Removes every listener of the object's button (not only this component's), then
    /// releases the held function.
    void RemoveClick();

    std::string TypeName() const override { return "LuaUIEvent"; }
    /// A copy holds no function: the scripts give it its own, and its destruction leaves the
    /// original's alone.
    std::shared_ptr<zindle::Component> MakeCopy() const override;

    zindle::lua::ScriptFunction onClickFuc;

  protected:
    void OnDestroy() override;

  private:
    void OnButtonClick();
};

}  // namespace tovrin
