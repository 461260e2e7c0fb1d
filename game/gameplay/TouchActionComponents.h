#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the touch, swipe-guide and camera component types (TouchAction,
// StartTapSwipeGuide, MainCamera) for scene data.
void RegisterTouchAndCameraComponents(engine::ComponentRegistry& registry);
