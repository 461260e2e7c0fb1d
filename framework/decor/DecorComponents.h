#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orvane {

// Registers the decorative component types for scene data.
void RegisterDecorComponents(engine::ComponentRegistry& registry);

}  // namespace Orvane
