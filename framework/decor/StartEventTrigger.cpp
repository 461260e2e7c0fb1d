/*
 * Raises one event from the engine's Start callback and registers it as a field so that scene data
 * can bind it.
 */
#include "framework/decor/StartEventTrigger.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/core/SystemUtility.h"

namespace Orvane {

void StartEventTrigger::Start() { SystemUtility::SafeCall(_OnStartEvent); }

void StartEventTrigger::Describe(engine::ComponentType<StartEventTrigger>& type) {
  type.Field("_OnStartEvent", &StartEventTrigger::_OnStartEvent);
}

}  // namespace Orvane
