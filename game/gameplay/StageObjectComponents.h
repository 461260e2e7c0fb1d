#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the guns, bullets and stage objects (blocks, money, gates, prisms) for scene data.
void RegisterStageObjectComponents(engine::ComponentRegistry& registry);
