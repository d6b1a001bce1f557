// PanelManager for scripts. A delayed call's routine handle reaches scripts as its number, which
// StopTimedCall takes back. An absent bundle name (nil) means the name-derived bundle.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"
#include "ui/PanelManager.h"

namespace tovrin::bindings {

namespace {

// Reverses the cast made in StartTimedCall: an id goes out to the script as a signed number and
// comes back as the same unsigned id, even when its top bit made it negative on the way.
zindle::RoutineHandle HandleOf(std::int64_t id) {
    return zindle::RoutineHandle{static_cast<std::uint64_t>(id)};
}

}  // namespace

// StopAllTimedCalls accepts one optional number and ignores it, so scripts may call it with or
// without an argument.
void RegisterPanelManager(ScriptHost& host) {
    using P = PanelManager;
    using zindle::lua::ScriptFunction;
    host.Module(zindle::lua::kFrameworkModule)
        .Class<P>("PanelManager")
        .Base<Manager>()
        .Constructor<>()
        .Method("CreatePanel",
                [](P& panels, const std::string& name, ScriptFunction func,
                   std::optional<std::string> assetBundleName) {
                    // The callback is moved on to the manager, since the lambda owns its copy and
                    // has no further use for it.
                    panels.CreatePanel(name, std::move(func), assetBundleName);
                })
        .Method("CreatePanel",
                [](P& panels, const std::string& name, ScriptFunction func) {
                    // Leaving out the bundle name has the same effect as passing nil in the form
                    // above.
                    panels.CreatePanel(name, std::move(func), std::nullopt);
                })
        .Method("AddLuaBehaviour", &P::AddLuaBehaviour)
        .Method("ClosePanel", &P::ClosePanel)
        .Method("SetShowGUI", &P::SetShowGUI)
        .Method("ResizeImage", &P::ResizeImage)
        .Method("IsBeMainPanel", &P::IsBeMainPanel)
        .Method("ShowOpenEffect", &P::ShowOpenEffect)
        .Method("GetRandomByWidgets", &P::GetRandomByWidgets)
        .Method("GetRandomByNum", &P::GetRandomByNum)
        .Method(
            "StartTimedCall",
            [](P& panels, float time, ScriptFunction func) {
                // Only the id inside the handle is given to the script, which must keep it if it
                // wants to stop this call later.
                return static_cast<std::int64_t>(panels.StartTimedCall(time, std::move(func)).id);
            })
        .Method("StopTimedCall",
                [](P& panels, std::int64_t routine) { panels.StopTimedCall(HandleOf(routine)); })
        .Method("StopAllTimedCalls",
                [](P& panels, std::optional<std::int64_t>) { panels.StopAllTimedCalls({}); });
}

}  // namespace tovrin::bindings
