/*
 * Gives scripts one static place to reach the managers and hands text or bytes back to script
 * callbacks. Most managers are looked up in AppFacade by a ManagerName key on each call and
 * nothing is cached here, so a result reflects what is registered at that moment. The two relays
 * differ in what they pass, what they count and whether they log before or after the call.
 */
#include "script/LuaHelper.h"

#include "assets/ResourceManager.h"
#include "assets/SoundManager.h"
#include "core/AppFacade.h"
#include "core/DefultObjectManager.h"
#include "core/ManagerName.h"
#include "core/NetworkManager.h"
#include "platform/base/Log.h"
#include "platform/reflect/ComponentRegistry.h"
#include "ui/PanelManager.h"
#include "ui/TipsManager.h"

namespace tovrin {

namespace {

// Characters, not bytes: a Chinese text of four characters is four long.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. "é" is C3 A9: C3 masks
        // to C0 and counts, A9 masks to 80 and does not, so the count is 1.
        if ((c & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace

const zindle::ComponentType* LuaHelper::GetType(const std::string& classname) {
    return zindle::ComponentRegistry::Global().Find(classname);
}

zindle::Handle<PanelManager> LuaHelper::GetPanelManager() {
    return AppFacade::Instance().GetManager<PanelManager>(ManagerName::Panel);
}

zindle::Handle<ResourceManager> LuaHelper::GetResManager() {
    return AppFacade::Instance().GetManager<ResourceManager>(ManagerName::Resource);
}

zindle::Handle<NetworkManager> LuaHelper::GetNetManager() {
    return AppFacade::Instance().GetManager<NetworkManager>(ManagerName::Network);
}

zindle::Handle<SoundManager> LuaHelper::GetSoundManager() {
    return AppFacade::Instance().GetManager<SoundManager>(ManagerName::Sound);
}

zindle::Handle<TipsManager> LuaHelper::GetTipsManager() {
    return AppFacade::Instance().GetManager<TipsManager>(ManagerName::Tips);
}

zindle::Handle<DefultObjectManager> LuaHelper::GetDefultObjectManager() {
    // This one comes from its own getInstance, not from AppFacade.
    return DefultObjectManager::getInstance();
}

void LuaHelper::OnCallLuaFunc(const std::string& data, const zindle::lua::ScriptFunction& func) {
    // Passed as Bytes, and the length logged below is in bytes too, unlike OnJsonCallFunc.
    if (func) func.Call(zindle::lua::ScriptValue::Bytes(data));
    zindle::Log::Warning("OnCallLuaFunc length:>>" + std::to_string(data.size()));
}

void LuaHelper::OnJsonCallFunc(const std::string& data, const zindle::lua::ScriptFunction& func) {
    // Logged first, so the text is in the log even when the callback fails.
    zindle::Log::Warning("OnJsonCallback data:>>" + data + " lenght:>>" +
                         std::to_string(CharacterCount(data)));
    if (func) func.Call(data);
}

}  // namespace tovrin
