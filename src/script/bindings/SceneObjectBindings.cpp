// Engine objects, scene objects and components. A component reaches scripts as the most derived
// bound class it is an instance of, whatever native type handed it over; component types are
// named by their full registered names ("ZindleEngine.UI.Image", "LoadingComponent").

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/lua/ScriptHost.h"
#include "platform/reflect/ComponentRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Clone.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "script/LuaManager.h"
#include "script/bindings/Registrations.h"

namespace tovrin::bindings {

namespace {

using zindle::Behaviour;
using zindle::Component;
using zindle::Handle;
using zindle::Object;
using zindle::SceneObject;
using zindle::Transform;
using zindle::lua::BindingRegistry;

// The first live component of `object` whose type is named `typeName`: a type of the component
// registry, else a bound engine class (the transforms, the base classes). Nothing for a name
// that names neither.
Handle<Component> FindComponent(const BindingRegistry& bindings, const SceneObject& object,
                                const std::string& typeName) {
    // The component registry has priority. Once it knows the name, the search ends here even if
    // the object has no such component; the bound classes are not tried as well.
    if (const auto* type = zindle::ComponentRegistry::Global().Find(typeName)) {
        for (const auto& component : object.Components()) {
            // Components marked destroyed can still be in the list, so they are passed over. With
            // two live matches, the one earlier in the list is returned.
            if (!component->IsDestroyed() && type->IsInstance(*component)) return component;
        }
        return {};
    }
    // Names outside the component registry, such as the transforms and base classes, are looked up
    // among the bound classes.
    const auto* cls = bindings.FindByName(typeName);
    // A bound class that is not an engine class gives an empty handle, just like an unknown name.
    // Neither raises an error, so a misspelt type looks to the script like a missing component.
    if (cls == nullptr || !cls->isEngine) return {};
    for (const auto& component : object.Components()) {
        if (!component->IsDestroyed() && cls->isInstance(component.get())) return component;
    }
    return {};
}

// Scripts name a parent by its transform, while Clone takes a scene object. A null transform stays
// null, so passing nil as the parent is accepted by the overloads below.
SceneObject* ObjectOf(Transform* parent) {
    return parent != nullptr ? &parent->GetSceneObject() : nullptr;
}

// Binds what all engine objects share: name, instance id, destruction and cloning. The static
// functions are overloaded by argument count and type, so each variant is a lambda with its own
// exact signature.
void RegisterObject(ScriptHost& host) {
    host.Module(zindle::lua::kEngineModule)
        .Class<Object>("Object")
        .Property(
            "name", [](const Object& object) { return object.GetName(); },
            [](Object& object, const std::string& name) { object.SetName(name); })
        .Method("GetInstanceID",
                [](const Object& object) { return static_cast<std::int64_t>(object.InstanceId()); })
        // Destroying nothing does nothing, as scripts often clear what may already be gone.
        .StaticMethod("Destroy",
                      [](Object* object) {
                          if (object != nullptr) zindle::Destroy(*object);
                      })
        .StaticMethod("Destroy",
                      [](Object* object, double delay) {
                          // The null test comes before the dereference here too, so a delayed
                          // Destroy of nil is a no-op whatever the delay.
                          if (object != nullptr) zindle::Destroy(*object, delay);
                      })
        .StaticMethod("DestroyImmediate",
                      [](Object* object) {
                          // This test has to stay first, since both the check below and the error
                          // text dereference the object.
                          if (object == nullptr) return;
                          // The running scripts' own manager would be freed under them.
                          if (LuaManager::HoldsRunningScripts(*object)) {
                              throw std::logic_error(
                                  "DestroyImmediate: \"" + object->GetName() +
                                  "\" holds the running script host; Destroy removes it at the "
                                  "end of the frame");
                          }
                          // Reached only for an object that does not hold the running scripts; the
                          // throw above leaves that one untouched.
                          zindle::DestroyImmediate(*object);
                      })
        .StaticMethod("Instantiate",
                      [](const SceneObject& original) { return zindle::Clone(original); })
        .StaticMethod("Instantiate",
                      [](const SceneObject& original, Transform* parent) {
                          // With no third argument, Clone's own default decides how the world
                          // position is treated; the next overload lets the script choose.
                          return zindle::Clone(original, ObjectOf(parent));
                      })
        .StaticMethod("Instantiate",
                      [](const SceneObject& original, Transform* parent, bool worldPositionStays) {
                          return zindle::Clone(original, ObjectOf(parent), worldPositionStays);
                      })
        .StaticMethod("Instantiate",
                      [](const Component& original) { return zindle::Clone(original); })
        .StaticMethod("Instantiate",
                      [](const Component& original, Transform* parent) {
                          // The component overloads mirror the scene object ones. Which set runs
                          // depends on whether the script passes a component or a scene object as
                          // the original.
                          return zindle::Clone(original, ObjectOf(parent));
                      })
        .StaticMethod("Instantiate",
                      [](const Component& original, Transform* parent, bool worldPositionStays) {
                          return zindle::Clone(original, ObjectOf(parent), worldPositionStays);
                      });
}

// Binds Component and then Behaviour, which builds on it. Neither gets a constructor or factory,
// so scripts obtain components through GetComponent or AddComponent.
void RegisterComponent(ScriptHost& host) {
    // A pointer is taken because the GetComponent lambda outlives this function; capturing it by
    // value leaves no reference to a dead local. The registry belongs to the host and must live as
    // long as the bound methods can be called.
    const BindingRegistry* bindings = &host.Bindings();
    auto module = host.Module(zindle::lua::kEngineModule);
    module.Class<Component>("Component")
        .Base<Object>()
        .ReadOnly("sceneObject",
                  [](const Component& component) { return component.GetSceneObjectHandle(); })
        .ReadOnly("transform", &Component::GetTransform)
        .Property(
            "tag", [](const Component& component) { return component.GetTag(); },
            [](Component& component, const std::string& tag) {
                // The tag is set on the scene object, not on this one component, so writing it
                // through any component changes the tag of the whole object.
                component.GetSceneObject().SetTag(tag);
            })
        .Method("CompareTag", [](const Component& component,
                                 const std::string& tag) { return component.CompareTag(tag); })
        .Method("GetComponent",
                [bindings](const Component& component, const std::string& typeName) {
                    // Searches the scene object that owns this component, so a script holding one
                    // component can reach its siblings, or get this one back if it comes first.
                    return FindComponent(*bindings, component.GetSceneObject(), typeName);
                });
    // enabled can be written, while isActiveAndEnabled is only reported.
    module.Class<Behaviour>("Behaviour")
        .Base<Component>()
        .Property("enabled", &Behaviour::IsEnabled, &Behaviour::SetEnabled)
        .ReadOnly("isActiveAndEnabled", &Behaviour::IsActiveAndEnabled)
        // Routines registered by name (the cannon's "StartRotate"); a vector is the one kind of
        // argument they take.
        .Method("StartCoroutine",
                [](Behaviour& behaviour, const std::string& name) { behaviour.StartRoutine(name); })
        .Method("StartCoroutine",
                [](Behaviour& behaviour, const std::string& name, glm::vec3 argument) {
                    // This overload is chosen when a vector follows the name; without one, the
                    // routine is started by name alone.
                    behaviour.StartRoutine(name, argument);
                })
        .Method("StopCoroutine",
                [](Behaviour& behaviour, const std::string& name) { behaviour.StopRoutine(name); })
        .Method("StopAllCoroutines", &Behaviour::StopAllRoutines);
}

// Binds scene objects. A script can create one with or without a name; the form without arguments
// names it "SceneObject".
void RegisterSceneObject(ScriptHost& host) {
    // The pointer is held for the same reason as in RegisterComponent. The lookup happens at call
    // time, so classes bound after this point are found as well.
    const BindingRegistry* bindings = &host.Bindings();
    host.Module(zindle::lua::kEngineModule)
        .Class<SceneObject>("SceneObject")
        .Base<Object>()
        .Factory([] { return SceneObject::Create("SceneObject"); })
        .Factory([](const std::string& name) { return SceneObject::Create(name); })
        .Property("tag", &SceneObject::GetTag, &SceneObject::SetTag)
        .Property("layer", &SceneObject::GetLayer, &SceneObject::SetLayer)
        .ReadOnly("activeSelf", &SceneObject::activeSelf)
        .ReadOnly("activeInHierarchy", &SceneObject::IsActiveInHierarchy)
        .ReadOnly("transform", &SceneObject::GetTransform)
        .Method("SetActive", &SceneObject::SetActive)
        .Method("CompareTag", [](const SceneObject& object,
                                 const std::string& tag) { return object.CompareTag(tag); })
        .Method("GetComponent",
                [bindings](const SceneObject& object, const std::string& typeName) {
                    // Component.GetComponent uses the same helper, so both calls agree on names,
                    // order and skipped components.
                    return FindComponent(*bindings, object, typeName);
                })
        .Method("AddComponent",
                [](SceneObject& object, const std::string& typeName) {
                    // Only the component registry is asked here. A name that GetComponent resolves
                    // through the bound classes is therefore not made creatable by that.
                    return zindle::ComponentRegistry::Global().Create(typeName, object);
                })
        .StaticMethod("Find", [](const std::string& name) {
            // The engine and its scene are fetched on each call, so the search runs in the scene
            // current at that moment and not the one at registration.
            return zindle::Engine::Current().GetScene().Find(name);
        });
}

}  // namespace

// Registers from base to derived: Object, then Component and Behaviour, then SceneObject.
// AudioListener adds no members of its own, so scripts can hold one and use what Behaviour offers,
// such as enabled.
void RegisterSceneObjects(ScriptHost& host) {
    RegisterObject(host);
    RegisterComponent(host);
    RegisterSceneObject(host);
    host.Module(zindle::lua::kEngineModule)
        .Class<zindle::AudioListener>("AudioListener")
        .Base<Behaviour>();
}

}  // namespace tovrin::bindings
