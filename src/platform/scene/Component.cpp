/*
 * Answers for a component by forwarding to the scene object that owns it, and supplies the
 * defaults for cloning and the class name used in logs. Name calls fall back to the component's
 * own Object while it is unattached, whereas tag and transform calls throw through GetSceneObject.
 * The active-hierarchy flag kept here turns repeated notifications of the same state into one
 * callback.
 */
#include "platform/scene/Component.h"

#include "platform/base/Log.h"
#include "platform/base/SafeCall.h"
#include "platform/scene/SceneObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace zindle {

Component::Component() = default;

// Passes on only the Object base; the owner, the active flag and the kind index take their default
// initialisers, so the copy starts unattached.
Component::Component(const Component& other) : Object(other) {}

Component::~Component() = default;

void Component::ThrowUnattached() const {
    throw MissingObjectError("component " + TypeName() + " has no scene object");
}

Handle<SceneObject> Component::GetSceneObjectHandle() const {
    if (!IsAttached()) return {};
    return Handle<SceneObject>::FromRaw(owner_);
}

Transform& Component::GetTransform() const {
    return GetSceneObject().GetTransform();
}

const std::string& Component::GetName() const {
    if (IsAttached()) return owner_->GetName();
    return Object::GetName();
}

void Component::SetName(std::string name) {
    if (IsAttached()) {
        owner_->SetName(std::move(name));
    } else {
        Object::SetName(std::move(name));
    }
}

const std::string& Component::GetTag() const {
    return GetSceneObject().GetTag();
}

bool Component::CompareTag(std::string_view tag) const {
    return GetSceneObject().CompareTag(tag);
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    // Namespaces are noise in logs and lookups; template arguments keep theirs.
    auto angle = name.find('<');
    // For zindle::Box<zindle::Item> the search runs backwards from the angle bracket, finds the
    // separator before Box and leaves Box<zindle::Item>.
    auto colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    if (colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

std::shared_ptr<Component> Component::MakeCopy() const {
    return nullptr;
}

void Component::RemapReferences(const CloneMap&) {}

void Component::SetInActiveHierarchy(bool active) {
    if (inActiveHierarchy_ == active) return;
    // Stored before the callback runs, so a nested call with the same state returns at once.
    inActiveHierarchy_ = active;
    SafeCall(this, "OnActiveInHierarchyChanged", [&] { OnActiveInHierarchyChanged(active); });
}

CallerInfo DescribeCaller(const Component* who) {
    if (who == nullptr) return {};
    return {who->TypeName(), who->IsAttached() ? who->GetName() : std::string()};
}

}  // namespace zindle
