#include "game/ui/SettingComponents.h"

#include "engine/scene/ComponentRegistry.h"

void RegisterSettingComponents(engine::ComponentRegistry& registry) { (void)registry; }
