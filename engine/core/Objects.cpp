/*
 * Forwards object creation and destruction to the current Runtime, so that callers need not reach
 * for its Lifecycle themselves.
 */
#include "engine/core/Objects.h"

#include "engine/core/Runtime.h"

namespace engine {

SceneObject& CreateObject(std::string name, SceneObject* parent) {
  return Runtime::Current().CreateObject(std::move(name), parent);
}

void Destroy(SceneObject& object) { Runtime::Current().GetLifecycle().Destroy(object); }
void Destroy(Component& component) { Runtime::Current().GetLifecycle().Destroy(component); }
void Destroy(SceneObject* object) {
  // Dereferencing selects the reference overload, so this does not call itself.
  if (object) Destroy(*object);
}
void Destroy(Component* component) {
  if (component) Destroy(*component);
}

}  // namespace engine
