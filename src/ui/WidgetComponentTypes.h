#pragma once

namespace zindle {
class ComponentRegistry;
}

namespace tovrin {

/// Registers the tips' small components, the card widgets and the procedural UI meshes.
void RegisterWidgetComponentTypes(zindle::ComponentRegistry& registry);

}  // namespace tovrin
