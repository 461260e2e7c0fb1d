#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the squad's component types (leader, members, their colliders) for scene data.
void RegisterSquadComponents(engine::ComponentRegistry& registry);
