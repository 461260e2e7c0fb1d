/*
 * Derives a per-frame hold event from the press and release callbacks, which set and clear the one
 * flag that Update polls.
 */
#include "framework/decor/PointerEventTrigger.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/core/SystemUtility.h"

namespace Orvane {

void PointerEventTrigger::OnPointerDown(const engine::PointerEvent& /*data*/) {
  // Raised before the flag is set, so IsHold is still false here on a fresh press.
  SystemUtility::SafeCall(_OnPointerDownEvent);
  isHold = true;
}

void PointerEventTrigger::OnPointerUp(const engine::PointerEvent& /*data*/) {
  // Raised before the flag is cleared, so IsHold still reports the press that is ending.
  SystemUtility::SafeCall(_OnPointerUpEvent);
  isHold = false;
}

void PointerEventTrigger::Update() {
  if (isHold) SystemUtility::SafeCall(_OnPointerHoldEvent);
}

void PointerEventTrigger::Describe(engine::ComponentType<PointerEventTrigger>& type) {
  type.Field("_OnPointerDownEvent", &PointerEventTrigger::_OnPointerDownEvent)
      .Field("_OnPointerHoldEvent", &PointerEventTrigger::_OnPointerHoldEvent)
      .Field("_OnPointerUpEvent", &PointerEventTrigger::_OnPointerUpEvent);
}

}  // namespace Orvane
