#pragma once
// The panel behaviour: button clicks by object name for a panel, and the panel's goodbye (its
// script told, its bundle unloaded) when it is destroyed.

#include <map>
#include <string>

#include "core/View.h"
#include "platform/lua/ScriptFunction.h"
#include "platform/scene/SceneObject.h"

namespace tovrin {

class LuaBehaviour : public View {
  public:
    /// Nothing for an absent `go` or function. Registers `luafunc` under the name of `go` and
    /// listens to the button on `go`, which calls it with `go`. An object without a button is
    /// refused with an error line naming it. A name already registered throws
    /// std::invalid_argument (a script sees the error) and adds no listener.
    void AddClick(const zindle::Handle<zindle::SceneObject>& go,
                  zindle::lua::ScriptFunction luafunc);
    /// Releases and forgets the function registered under the name of `go`; its listener stays
    /// on the button and calls nothing from then on.
    void RemoveClick(const zindle::Handle<zindle::SceneObject>& go);
    /// RemoveClick for every registered name.
    void ClearClick();
    /// The bundle unloaded with the panel, instead of the one its name gives.
    void SetUseAssetBundleName(const std::string& abName) { assetBundleName = abName; }
    void OnClick() {}
    void OnClickEvent(const zindle::Handle<zindle::SceneObject>&) {}

    const std::map<std::string, zindle::lua::ScriptFunction>& Buttons() const { return buttons; }
    /// The bundle file the panel unloads when destroyed: assetBundleName when set, else the
    /// object's name lower-cased without "panel"; then ".zindle3d".
    std::string BundleToUnload() const;

    std::string TypeName() const override { return "LuaBehaviour"; }
    /// A copy holds no function: the scripts give it its own, and its destruction leaves the
    /// original's alone.
    std::shared_ptr<zindle::Component> MakeCopy() const override;

  protected:
    /// Clears the clicks, calls the scripts' <panel name>.OnDestroy, unloads the bundle, frees
    /// memory and logs "~<name> was destroy!".
    void OnDestroy() override;

  private:
    std::string assetBundleName;
    std::map<std::string, zindle::lua::ScriptFunction> buttons;
};

}  // namespace tovrin
