#pragma once
// The skeleton components in a component registry.

namespace zindle {

class ComponentRegistry;

/// Registers "ZindleEngine.SkeletonAnimation" and "ZindleEngine.UI.SkeletonGraphic" with their
/// fields.
void RegisterSkeletonComponentTypes(ComponentRegistry& registry);

}  // namespace zindle
