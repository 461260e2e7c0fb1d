#pragma once

namespace engine {
class ComponentRegistry;
}

namespace app {

// Registers every component type the game's scenes and templates may name: the engine's UI,
// rendering, physics and client-library types, the service adapters and the game's own.
void RegisterGameComponentTypes(engine::ComponentRegistry& registry);

}  // namespace app
