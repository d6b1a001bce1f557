// ThreadManager.AddEvent: a task for the worker thread. The task is a table {Key = text,
// evParams = {texts}}; the function receives each report as (evName, evParam). Reports
// come from download threads, and the script runtime is reached only from the main thread, so
// the call is handed over to the main loop.

#include <memory>

#include "delivery/ThreadManager.h"
#include "platform/lua/ScriptFunction.h"
#include "platform/lua/ScriptHost.h"
#include "platform/scene/Engine.h"
#include "platform/scene/MainThreadDispatcher.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::lua::ScriptFunction;
using zindle::lua::ScriptTable;
using zindle::lua::ScriptValue;

ThreadEvent EventOf(const ScriptTable& table) {
    ThreadEvent ev;
    ev.Key = table.Get("Key").IsNil() ? "" : table.Get("Key").AsString();
    const ScriptValue params = table.Get("evParams");
    if (!params.IsNil()) {
        for (const auto& value : params.AsArray()) ev.evParams.push_back(value.AsString());
    }
    return ev;
}

}  // namespace

void RegisterThreadManager(ScriptHost& host) {
    host.Module(zindle::lua::kFrameworkModule)
        .Class<ThreadManager>("ThreadManager")
        .Base<Manager>()
        .Constructor<>()
        .Method("AddEvent",
                [](ThreadManager& self, const ScriptTable& ev, const ScriptFunction& func) {
                    ThreadManager::Callback callback;
                    auto& engine = zindle::Engine::Current();
                    if (func && engine.HasService<zindle::MainThreadDispatcher>()) {
                        auto* dispatcher = &engine.Service<zindle::MainThreadDispatcher>();
                        // Shared, so the worker's copies never drop the reference off the main
                        // thread.
                        auto held = std::make_shared<ScriptFunction>(func);
                        callback = [dispatcher, held](const NotiData& data) {
                            dispatcher->Post([held, data] {
                                if (*held) held->Call(data.evName, data.evParam);
                            });
                        };
                    }
                    self.AddEvent(EventOf(ev), std::move(callback));
                });
}

}  // namespace tovrin::bindings
