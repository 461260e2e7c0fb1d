/*
 * Relays the engine's trigger and contact callbacks to six listeners, one for each kind and stage,
 * handing on the reference it was given and keeping no state between calls.
 */
#include "framework/decor/CollisionEventTrigger.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/core/SystemUtility.h"

namespace Orvane {

void CollisionEventTrigger::OnTriggerEnter(engine::Collider& other) { SystemUtility::SafeCall(_OnVolumeEnterEvent, other); }
void CollisionEventTrigger::OnTriggerStay(engine::Collider& other) { SystemUtility::SafeCall(_OnVolumeStayEvent, other); }
void CollisionEventTrigger::OnTriggerExit(engine::Collider& other) { SystemUtility::SafeCall(_OnVolumeExitEvent, other); }

void CollisionEventTrigger::OnCollisionEnter(const engine::Collision& collision) {
  SystemUtility::SafeCall(_OnContactEnterEvent, collision);
}
void CollisionEventTrigger::OnCollisionStay(const engine::Collision& collision) {
  SystemUtility::SafeCall(_OnContactStayEvent, collision);
}
void CollisionEventTrigger::OnCollisionExit(const engine::Collision& collision) {
  SystemUtility::SafeCall(_OnContactExitEvent, collision);
}

// With no field registered, a component placed by scene data forwards nothing until code assigns a
// listener.
void CollisionEventTrigger::Describe(engine::ComponentType<CollisionEventTrigger>& /*type*/) {}

}  // namespace Orvane
