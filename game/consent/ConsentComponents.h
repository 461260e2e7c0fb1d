#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the privacy-policy windows, their controller and the preload scene controller.
void RegisterConsentComponents(engine::ComponentRegistry& registry);
