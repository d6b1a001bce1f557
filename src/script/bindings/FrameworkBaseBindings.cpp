// The bases of the managers and views. Scripts see their members on every derived class.

#include <optional>
#include <string>

#include "core/Base.h"
#include "core/Message.h"
#include "core/View.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

// Scripts hold no notification objects: they name one, with its optional body and sub-type.
void Deliver(View& view, const std::string& name, std::optional<std::string> body,
             std::optional<std::string> type) {
    view.OnMessage(Message(name, std::move(body), std::move(type)));
}

}  // namespace

void RegisterFrameworkBases(ScriptHost& host) {
    auto module = host.Module(zindle::lua::kGlobalModule);
    module.Class<Manager>("Manager").Base<Base>().Constructor<>();
    module.Class<Base>("Base").Base<zindle::Behaviour>().Constructor<>();
    module.Class<View>("View")
        .Base<Base>()
        .Constructor<>()
        .Method("OnMessage",
                [](View& view, const std::string& name) {
                    Deliver(view, name, std::nullopt, std::nullopt);
                })
        .Method("OnMessage",
                [](View& view, const std::string& name, std::optional<std::string> body) {
                    Deliver(view, name, std::move(body), std::nullopt);
                })
        .Method("OnMessage", [](View& view, const std::string& name,
                                std::optional<std::string> body, std::optional<std::string> type) {
            Deliver(view, name, std::move(body), std::move(type));
        });
}

}  // namespace tovrin::bindings
