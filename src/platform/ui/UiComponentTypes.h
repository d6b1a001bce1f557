#pragma once
// Registers the camera and the UI toolkit's components under their scene-file names.

namespace zindle {
class ComponentRegistry;
}

namespace zindle::ui {

/// Registers "ZindleEngine.Camera" and the "ZindleEngine.UI." types: Canvas, CanvasGroup,
/// Image, Text, Selectable, Button, ScrollRect, HorizontalLayoutGroup, VerticalLayoutGroup,
/// GridLayoutGroup, ContentSizeFitter, LayoutElement, RectMask2D, with their fields. Call once
/// per registry (a second call throws std::logic_error, as any double registration does).
void RegisterUiComponentTypes(ComponentRegistry& registry);

}  // namespace zindle::ui
