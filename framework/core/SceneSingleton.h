#pragma once

#include "engine/core/Component.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/core/TypeName.h"

namespace Orvane {

// Base of a component that code creates on demand, at most one per type, living and dying with
// the scene that is active when it is created. T is the subclass itself.
template <class T>
class SceneSingleton : public engine::Component {
 public:
  // The current instance, read directly: never searches, never creates.
  static T* Instance() { return s_instance.Get(); }
  static bool HasInstance() { return static_cast<bool>(s_instance); }
  // The live instance, created first (on a new object named after T in the active scene) if none.
  static T* CreateInstance() {
    if (s_instance) return s_instance.Get();
    engine::SceneObject& object = engine::CreateObject(SimpleTypeName<T>());
    T* instance = object.AddComponent<T>();
    s_instance = engine::Ref<T>(instance);
    static_cast<SceneSingleton<T>*>(instance)->OnCreated();
    return instance;
  }

  // Disposes of the current instance, whichever component it is called on.
  virtual void Dispose() { DeleteInstance(); }
  // When destroyed (also with its scene): clears the recorded instance.
  void OnDestroy() override { Dispose(); }

 protected:
  // Once on a new instance, right after it is recorded.
  virtual void OnCreated() {}
  // On the instance just before it is destroyed by DeleteInstance.
  virtual void OnDisposed() {}

 private:
  void DeleteInstance() {
    if (!s_instance) return;
    T* instance = s_instance.Get();
    static_cast<SceneSingleton<T>*>(instance)->OnDisposed();
    // Cleared before the destroy, whose own hook comes back here and must find nothing to do.
    s_instance.Reset();
    engine::Destroy(*instance);
  }

  static inline engine::Ref<T> s_instance;
};

}  // namespace Orvane
