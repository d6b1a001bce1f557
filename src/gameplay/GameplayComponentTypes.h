#pragma once
// The gameplay components as scene files and templates name them.

namespace zindle {
class ComponentRegistry;
}

namespace tovrin {

void RegisterGameplayComponentTypes(zindle::ComponentRegistry& registry);

}  // namespace tovrin
