#pragma once
// The targets and touch components (race ship, blocks, fish, aim) as scene files and templates
// name them.

namespace zindle {
class ComponentRegistry;
}

namespace tovrin {

void RegisterTargetComponentTypes(zindle::ComponentRegistry& registry);

}  // namespace tovrin
