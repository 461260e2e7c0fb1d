/*
 * Makes both power texts usable from scene data. Each type describes its text reference and its On
 * and Off operations, and the registration function enters both types under their names; the
 * count-up is not among the described operations.
 */
#include "game/effects/PowerTextComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/effects/PowerText.h"
#include "game/effects/PowerTextFor3d.h"

void PowerText::Describe(engine::ComponentType<PowerText>& type) {
  type.Field("powerText", &PowerText::powerText).Method("On", &PowerText::On).Method("Off", &PowerText::Off);
}

void PowerTextFor3d::Describe(engine::ComponentType<PowerTextFor3d>& type) {
  type.Field("powerText", &PowerTextFor3d::powerText)
      .Method("On", &PowerTextFor3d::On)
      .Method("Off", &PowerTextFor3d::Off);
}

void RegisterPowerTextComponents(engine::ComponentRegistry& registry) {
  registry.Register<PowerText>("PowerText");
  registry.Register<PowerTextFor3d>("PowerTextFor3d");
}
