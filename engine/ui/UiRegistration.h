#pragma once

namespace engine {

class ComponentRegistry;

// Registers the UI components ("Canvas", "RectTransform", "CanvasGroup", "Image", "Text",
// "RichText", "Button", "Toggle", "ToggleGroup", "Dropdown") and the enums of their fields
// ("TextAlign", "VerticalAlign") so that scene data can build UIs. Call once at start-up.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine
