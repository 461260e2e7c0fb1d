#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orvane {

// Registers the framework's component types for scene data.
void RegisterFrameworkComponents(engine::ComponentRegistry& registry);

}  // namespace Orvane
