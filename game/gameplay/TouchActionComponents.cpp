/*
 * Enters three otherwise separate component classes in the registry passed in, each under its own
 * string, and keeps no state itself.
 */
#include "game/gameplay/TouchActionComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/gameplay/MainCamera.h"
#include "game/gameplay/StartTapSwipeGuide.h"
#include "game/gameplay/TouchAction.h"

void RegisterTouchAndCameraComponents(engine::ComponentRegistry& registry) {
  registry.Register<TouchAction>("TouchAction");
  registry.Register<StartTapSwipeGuide>("StartTapSwipeGuide");
  registry.Register<MainCamera>("MainCamera");
}
