// The loading screen as scripts drive it.

#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"
#include "ui/LoadingComponent.h"

namespace tovrin::bindings {

void RegisterLoadingComponent(ScriptHost& host) {
    host.Module(zindle::lua::kGlobalModule)
        .Class<LoadingComponent>("LoadingComponent")
        .Base<zindle::Behaviour>()
        .Constructor<>()
        .Method("SetProgress", &LoadingComponent::SetProgress)
        .Method("SetProgressImg", &LoadingComponent::SetProgressImg)
        .Method("PlayAnimation", &LoadingComponent::PlayAnimation)
        // Scripts have no use for the routine's handle: StopAnimation stops every loop.
        .Method("ExcPlayAnimation",
                [](LoadingComponent& loading, int idx) { loading.ExcPlayAnimation(idx); })
        .Method("CloseLoading", &LoadingComponent::CloseLoading)
        .Method("ShowLoading", &LoadingComponent::ShowLoading)
        .Method("StopAnimation", &LoadingComponent::StopAnimation);
}

}  // namespace tovrin::bindings
