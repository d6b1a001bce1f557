// Util: the static helpers scripts share with native code.

#include <string>
#include <vector>

#include "core/Util.h"
#include "platform/lua/ScriptHost.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::Component;
using zindle::SceneObject;
using zindle::Transform;
using zindle::lua::ScriptValue;

// Child and Peer start from a scene object or from any of its components (its transform).
const SceneObject* ObjectOf(const Component* component) {
    // Null passes through as null, so a script that hands over no component reaches Util with a
    // null object instead of having it dereferenced here.
    return component != nullptr ? &component->GetSceneObject() : nullptr;
}

// Adds to the builder it is given and does not open the class again. Util::Random is overloaded,
// so the casts are needed to say which function is meant; a bare &Util::Random would not compile
// here.
void RegisterConversions(zindle::lua::ClassBuilder<Util>& util) {
    util.StaticMethod("Int", &Util::Int)
        .StaticMethod("Float", &Util::Float)
        .StaticMethod("Long", &Util::Long)
        // The float form first: a tie (a whole float beside an integer) goes to it, so any
        // float argument picks the inclusive float range and only two integers the exclusive
        // integer range.
        .StaticMethod("Random", static_cast<float (*)(float, float)>(&Util::Random))
        .StaticMethod("Random", static_cast<int (*)(int, int)>(&Util::Random))
        .StaticMethod("Uid", &Util::Uid)
        .StaticMethod("GetTime", &Util::GetTime)
        .StaticMethod("md5", &Util::md5)
        .StaticMethod("md5file", &Util::md5file);
}

// Offers the hierarchy helpers in two forms each, so scripts may pass whichever handle they hold.
// For Child and Peer the extra form takes a component and goes through ObjectOf; for ClearChild it
// takes a scene object and goes to its transform.
void RegisterSceneHelpers(zindle::lua::ClassBuilder<Util>& util) {
    util.StaticMethod("Child", &Util::Child)
        .StaticMethod("Child",
                      [](const Component* go, const std::string& subnode) {
                          return Util::Child(ObjectOf(go), subnode);
                      })
        .StaticMethod("Peer", &Util::Peer)
        .StaticMethod("Peer",
                      [](const Component* go, const std::string& subnode) {
                          return Util::Peer(ObjectOf(go), subnode);
                      })
        .StaticMethod("ClearChild", &Util::ClearChild)
        .StaticMethod("ClearChild", [](const SceneObject* go) {
            // The null test has to come before GetTransform, and a null object is passed on as a
            // null transform.
            Util::ClearChild(go != nullptr ? &go->GetTransform() : nullptr);
        });
}

void RegisterRuntimeHelpers(zindle::lua::ClassBuilder<Util>& util) {
    util.StaticMethod("ClearMemory", &Util::ClearMemory)
        .StaticMethod("GetRelativePath", &Util::GetRelativePath)
        .StaticMethod("GetFileText", &Util::GetFileText)
        .StaticMethod("AppContentPath", &Util::AppContentPath)
        .StaticMethod("Log", &Util::Log)
        .StaticMethod("LogDebug", &Util::LogDebug)
        .StaticMethod("LogWarning", &Util::LogWarning)
        .StaticMethod("LogError", &Util::LogError)
        .StaticMethod("CheckRuntimeFile", &Util::CheckRuntimeFile)
        .StaticMethod("CallMethod", &Util::CallMethod)
        .StaticMethod("CallMethod",
                      [](const std::string& module, const std::string& func) {
                          return Util::CallMethod(module, func, {});
                      })
        .StaticMethod("CheckEnvironment", &Util::CheckEnvironment)
        .StaticReadOnly("DataPath", &Util::DataPath)
        .StaticReadOnly("NetAvailable", &Util::NetAvailable)
        .StaticReadOnly("IsWifi", &Util::IsWifi);
}

}  // namespace

// One builder is passed by reference through all three helpers, so their members end up on the
// same script class. Registering in a further helper means passing this same builder on.
void RegisterUtil(ScriptHost& host) {
    auto util = host.Module(zindle::lua::kFrameworkModule).Class<Util>("Util");
    RegisterConversions(util);
    RegisterSceneHelpers(util);
    RegisterRuntimeHelpers(util);
}

}  // namespace tovrin::bindings
