#include "engine/physics/ColliderStandIn.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"

namespace engine {
namespace {

// Never joins a world: it belongs to no scene and is dead from the start.
class DepartedCollider : public Collider {
 public:
  void BuildShape(const ShapeRequest&, ColliderShape& out) const override { out = ColliderShape{}; }
};

}  // namespace

ColliderStandIn::ColliderStandIn(const Collider& original) {
  const SceneObject& source = original.Owner();
  m_object = std::make_unique<SceneObject>(source.Name(), nullptr);
  m_object->SetTag(source.Tag());
  m_object->SetActiveFlagOnly(false);
  m_collider = std::make_unique<DepartedCollider>();
  m_collider->SetOwner(m_object.get());
  m_collider->SetTrigger(original.IsTrigger());
  m_collider->MarkDestroyed();
  m_object->MarkDeadRecursive();
}

ColliderStandIn::~ColliderStandIn() = default;

}  // namespace engine
