#pragma once

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/platform/Listener.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

namespace Orvane {

// Forwards its object's trigger-volume and solid-contact notifications to callbacks set in code;
// an unset callback is skipped.
class CollisionEventTrigger : public engine::Component {
 public:
  engine::Listener<engine::Collider&> _OnVolumeEnterEvent;
  engine::Listener<engine::Collider&> _OnVolumeStayEvent;
  engine::Listener<engine::Collider&> _OnVolumeExitEvent;
  engine::Listener<const engine::Collision&> _OnContactEnterEvent;
  engine::Listener<const engine::Collision&> _OnContactStayEvent;
  engine::Listener<const engine::Collision&> _OnContactExitEvent;

  // After a physics step, for each trigger overlap with another collider.
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  // After a physics step, for each solid contact.
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;

  // No fields for scene data: the callbacks are code's.
  static void Describe(engine::ComponentType<CollisionEventTrigger>& type);
};

}  // namespace Orvane
