// TimerManager and its entries. Scripts cannot make entries; they can inspect and pass on the
// ones native code hands them.

#include "platform/lua/ScriptHost.h"
#include "script/TimerManager.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

void RegisterTimerManager(ScriptHost& host) {
    // The module is kept in a variable because both classes are added to it.
    auto module = host.Module(zindle::lua::kFrameworkModule);
    // Interval looks like a field to scripts, but reads and writes go through the getter and
    // setter.
    module.Class<TimerManager>("TimerManager")
        .Base<Manager>()
        .Constructor<>()
        .Method("StartTimer", &TimerManager::StartTimer)
        .Method("StopTimer", &TimerManager::StopTimer)
        .Method("AddTimerEvent", &TimerManager::AddTimerEvent)
        .Method("RemoveTimerEvent", &TimerManager::RemoveTimerEvent)
        .Method("StopTimerEvent", &TimerManager::StopTimerEvent)
        .Method("ResumeTimerEvent", &TimerManager::ResumeTimerEvent)
        .Property("Interval", &TimerManager::GetInterval, &TimerManager::SetInterval);
    // With no constructor and only read-only members, an entry is changed through TimerManager's
    // methods. The native member is delete_ because delete is a C++ keyword; Lua has no such
    // restriction, so scripts read it as delete.
    module.Class<TimerInfo>("TimerInfo")
        .ReadOnly("tick", &TimerInfo::tick)
        .ReadOnly("stop", &TimerInfo::stop)
        .ReadOnly("delete", &TimerInfo::delete_)
        .ReadOnly("target", &TimerInfo::target)
        .ReadOnly("className", &TimerInfo::className);
}

}  // namespace tovrin::bindings
