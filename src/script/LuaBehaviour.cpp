/*
 * Ties button clicks of a panel to script functions and cleans up after the panel. The registry,
 * keyed by object name, and each button's listener share one function reference, so releasing it
 * through the registry also silences the listener.
 */
#include "script/LuaBehaviour.h"

#include <stdexcept>

#include "assets/ResourceManager.h"
#include "core/Lowercase.h"
#include "core/Util.h"
#include "platform/base/Log.h"
#include "platform/ui/Button.h"

namespace tovrin {

std::shared_ptr<zindle::Component> LuaBehaviour::MakeCopy() const {
    auto copy = std::make_shared<LuaBehaviour>(*this);
    // Cleared, not released: a release would also take the functions from the original, which
    // shares them.
    copy->buttons.clear();
    return copy;
}

void LuaBehaviour::AddClick(const zindle::Handle<zindle::SceneObject>& go,
                            zindle::lua::ScriptFunction luafunc) {
    if (!go || !luafunc) return;
    auto button = go->GetComponent<zindle::ui::Button>();
    if (!button) {
        zindle::Log::Error("LuaBehaviour.AddClick: " + go->GetName() + " has no button");
        return;
    }
    // Registered before the listener is added, so a duplicate name throws with the button
    // unchanged. Two different objects with the same name clash here.
    if (!buttons.emplace(go->GetName(), luafunc).second) {
        throw std::invalid_argument("LuaBehaviour.AddClick: a click of " + go->GetName() +
                                    " is registered already");
    }
    // The listener shares the registry's reference: once that is released it calls nothing.
    button->onClick().AddListener([go, luafunc] {
        if (luafunc) luafunc.Call(go);
    });
}

void LuaBehaviour::RemoveClick(const zindle::Handle<zindle::SceneObject>& go) {
    if (!go) return;
    auto entry = buttons.find(go->GetName());
    if (entry == buttons.end()) return;
    // Erasing alone would leave the listener's copy callable; the release is what stops it.
    entry->second.Release();
    buttons.erase(entry);
}

void LuaBehaviour::ClearClick() {
    for (auto& [name, function] : buttons) function.Release();
    buttons.clear();
}

std::string LuaBehaviour::BundleToUnload() const {
    std::string name = assetBundleName;
    if (name.empty()) {
        name = Lowercase(GetSceneObject().GetName());
        // "ShopPanel" becomes "shoppanel", then "shop", and the result is "shop.zindle3d". A name
        // set explicitly skips both steps.
        for (auto at = name.find("panel"); at != std::string::npos; at = name.find("panel", at))
            name.erase(at, 5);
    }
    return name + ".zindle3d";
}

void LuaBehaviour::OnDestroy() {
    // Clicks go first, and the script hears of the end before the bundle is unloaded.
    ClearClick();
    const std::string name = GetSceneObject().GetName();
    Util::CallMethod(name, "OnDestroy", {});
    if (auto resources = ResManager()) resources->UnloadAssetBundle(BundleToUnload(), false);
    Util::ClearMemory();
    zindle::Log::Line("~" + name + " was destroy!");
}

}  // namespace tovrin
