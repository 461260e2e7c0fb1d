#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the power-text component types (PowerText, PowerTextFor3d) for scene data.
void RegisterPowerTextComponents(engine::ComponentRegistry& registry);
