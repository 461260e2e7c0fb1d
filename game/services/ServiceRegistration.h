#pragma once

namespace engine {
class ComponentRegistry;
}

// Registers the service adapters ("AppLovinMaxController", "FirebaseController",
// "AdjustController") so that the resident scene's data can place them; the client libraries'
// components come from engine::RegisterSdkComponents. Call once at start-up.
void RegisterServiceComponents(engine::ComponentRegistry& registry);
