/*
 * Ties each component class to the string key by which scene data selects it.
 */
#include "game/ui/WindowComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/SlideToggle.h"
#include "game/ui/Window.h"

void RegisterWindowComponents(engine::ComponentRegistry& registry) {
  registry.Register<Window>("Window");
  registry.Register<SlideToggle>("SlideToggle");
}
