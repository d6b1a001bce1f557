#pragma once
// Static accessors that scripts use to reach the managers, and two callback relays.

#include <string>

#include "platform/lua/ScriptFunction.h"
#include "platform/reflect/ComponentType.h"
#include "platform/scene/Object.h"

namespace tovrin {

class DefultObjectManager;
class NetworkManager;
class PanelManager;
class ResourceManager;
class SoundManager;
class TipsManager;

class LuaHelper {
  public:
    /// The class of the program's own code with that full name, or nullptr.
    static const zindle::ComponentType* GetType(const std::string& classname);
    static zindle::Handle<PanelManager> GetPanelManager();
    static zindle::Handle<ResourceManager> GetResManager();
    /// Always empty: no network manager is ever registered.
    static zindle::Handle<NetworkManager> GetNetManager();
    static zindle::Handle<SoundManager> GetSoundManager();
    static zindle::Handle<TipsManager> GetTipsManager();
    static zindle::Handle<DefultObjectManager> GetDefultObjectManager();
    /// Calls `func` with the bytes when it is present; then always logs their length.
    static void OnCallLuaFunc(const std::string& data, const zindle::lua::ScriptFunction& func);
    /// Logs the text and its length; then calls `func` with it when it is present.
    static void OnJsonCallFunc(const std::string& data, const zindle::lua::ScriptFunction& func);
};

}  // namespace tovrin
