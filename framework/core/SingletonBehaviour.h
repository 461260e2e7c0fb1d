#pragma once

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/platform/Log.h"

namespace Orvane {

// Base of a component of which one live instance per type is expected in the loaded scenes (the
// resident services). Found on first access, never created by code; a later duplicate removes
// itself. T is the subclass itself.
template <class T>
class SingletonBehaviour : public engine::Component {
 public:
  // The recorded instance; searched for (active objects only) while none is live.
  static T* Instance() {
    if (!s_instance) s_instance = engine::Ref<T>(engine::FindObjectOfType<T>());
    return s_instance.Get();
  }

  // At creation: records this component or rejects it as a duplicate. A subclass that overrides
  // it calls the base first, then does its own set-up whatever the check decided.
  void Awake() override { CheckInstance(); }

 protected:
  bool CheckInstance() {
    if (!s_instance) {
      s_instance = engine::Ref<T>(static_cast<T*>(this));
      return true;
    }
    if (s_instance.Get() == this) return true;
    engine::Log::Error("Singletonインスタンスの重複を検知しました");
    engine::Destroy(*this);
    return false;
  }

 private:
  static inline engine::Ref<T> s_instance;
};

}  // namespace Orvane
