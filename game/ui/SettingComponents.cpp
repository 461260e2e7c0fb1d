/*
 * Binds six component classes, the region-dependent label among them, to the names scene data uses
 * for them; a string changed here must change in the data too, whatever the class is called.
 */
#include "game/ui/SettingComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/consent/CanNotPlayWindow.h"
#include "game/consent/DataUsageWindow.h"
#include "game/consent/OptoutController.h"
#include "game/consent/OptoutWindow.h"
#include "game/ui/RegionLabel.h"
#include "game/ui/SettingWindow.h"

void RegisterSettingComponents(engine::ComponentRegistry& registry) {
  registry.Register<SettingWindow>("SettingWindow");
  registry.Register<OptoutController>("OptoutController");
  registry.Register<OptoutWindow>("OptoutWindow");
  registry.Register<DataUsageWindow>("DataUsageWindow");
  registry.Register<CanNotPlayWindow>("CanNotPlayWindow");
  registry.Register<RegionLabel>("RegionLabel");
}
