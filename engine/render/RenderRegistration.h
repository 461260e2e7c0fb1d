#pragma once

namespace engine {

class ComponentRegistry;

// Registers the render components for scene data: "Camera", "MeshRenderer", "Light",
// "WorldText", "ParticleSystem", and the enums their fields use ("TextAlign",
// "EmissionShape", "SimulationSpace").
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace engine
