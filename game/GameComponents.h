#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the game's component types (and the framework's) for scene data. Called once per
// process before any scene loads.
void RegisterGameComponents(engine::ComponentRegistry& registry);

// Registers the game's start-up hook, which makes sure the resident scene is loaded.
void RegisterGameStartup();
