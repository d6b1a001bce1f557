// Cameras as scripts reach them: their view settings and the projections between world,
// viewport and screen.

#include "platform/graphics/Camera.h"
#include "platform/lua/ScriptHost.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

// The view settings use getter and setter pairs, so an assignment from a script runs the native
// setter.
void RegisterCameras(ScriptHost& host) {
    using zindle::Camera;
    // The main camera is looked up again on each read and wrapped in a handle. A script that
    // stores the handle does not keep the camera alive, so reading main afresh is the way to
    // follow a change of camera.
    host.Module(zindle::lua::kEngineModule)
        .Class<Camera>("Camera")
        .Base<zindle::Behaviour>()
        .Property("orthographic", &Camera::orthographic, &Camera::setOrthographic)
        .Property("orthographicSize", &Camera::orthographicSize, &Camera::setOrthographicSize)
        .Property("depth", &Camera::depth, &Camera::setDepth)
        .Method("WorldToViewportPoint", &Camera::WorldToViewportPoint)
        .Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint)
        .StaticReadOnly("main", [] { return zindle::Handle<Camera>::FromRaw(Camera::main()); });
}

}  // namespace tovrin::bindings
