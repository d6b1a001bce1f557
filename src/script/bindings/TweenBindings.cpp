// The tween module: for now the eases tweens follow.

#include "platform/lua/ScriptHost.h"
#include "platform/tween/Ease.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

void RegisterTweens(ScriptHost& host) {
    using zindle::Ease;
    std::vector<std::pair<std::string, std::int64_t>> eases;
    for (Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::OutSine, Ease::OutBack}) {
        eases.emplace_back(zindle::EaseName(ease), static_cast<std::int64_t>(ease));
    }
    host.Module(zindle::lua::kTweenModule).Declare().Enum("Ease", eases);
}

}  // namespace tovrin::bindings
