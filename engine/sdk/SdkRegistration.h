#pragma once

namespace engine {

class ComponentRegistry;

// Registers the client libraries' components ("AttributionSettings") and the enums of their
// fields ("AttributionLogLevel", "AttributionEnvironment") so that scene data can place them.
// Call once at start-up.
void RegisterSdkComponents(ComponentRegistry& registry);

}  // namespace engine
