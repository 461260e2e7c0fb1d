#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the game's component types (and the framework's) for scene data, and the game's
// start-up hook. Called once per process before any scene loads.
void RegisterGameComponents(engine::ComponentRegistry& registry);
