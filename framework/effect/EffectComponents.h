#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orvane {

// Registers the effect registry's component types for scene data.
void RegisterEffectComponents(engine::ComponentRegistry& registry);

}  // namespace Orvane
