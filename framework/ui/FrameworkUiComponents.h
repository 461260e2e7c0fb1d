#pragma once

namespace engine {
class ComponentRegistry;
}

namespace Orvane {

// Registers the framework's UI component types (the praise-word pop-ups) for scene data.
void RegisterFrameworkUiComponents(engine::ComponentRegistry& registry);

}  // namespace Orvane
