#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the window base and the slide switch for scene data.
void RegisterWindowComponents(engine::ComponentRegistry& registry);
