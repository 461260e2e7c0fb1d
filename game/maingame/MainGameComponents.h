#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the main game scene controller, the stage manager and the main game's debug window.
void RegisterMainGameComponents(engine::ComponentRegistry& registry);
