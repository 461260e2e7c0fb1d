#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the settings window and the opt-out windows for scene data.
void RegisterSettingComponents(engine::ComponentRegistry& registry);
