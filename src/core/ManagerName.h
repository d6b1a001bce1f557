#pragma once
// The names under which the managers are registered.

namespace tovrin {

struct ManagerName {
    static constexpr const char* Lua = "LuaManager";
    static constexpr const char* Game = "GameManager";
    /// Not "TimerManager": the timer manager is registered under this name.
    static constexpr const char* Timer = "TimeManager";
    static constexpr const char* Sound = "SoundManager";
    static constexpr const char* Panel = "PanelManager";
    /// Never registered: every lookup of this name yields nothing.
    static constexpr const char* Network = "NetworkManager";
    static constexpr const char* Resource = "ResourceManager";
    static constexpr const char* Thread = "ThreadManager";
    static constexpr const char* ObjectPool = "ObjectPoolManager";
    static constexpr const char* Tips = "TipsManager";
};

}  // namespace tovrin
