#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

namespace Orvane {

// Marks a scene object (normally kept inactive) as an effect template and says how long a played
// copy lives. Effects are looked up by the template object's name.
class EffectResource : public engine::Component {
 public:
  // The template to copy: the object carrying this component.
  engine::SceneObject& Prefab() const { return Owner(); }
  // The template object's name.
  const std::string& Name() const { return Owner().Name(); }
  // Seconds until a played copy is destroyed; negative means never.
  float LifeTime() const { return _LifeTime; }

  // Authored; also for code that builds templates at run time.
  void SetLifeTime(float seconds) { _LifeTime = seconds; }

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<EffectResource>& type);

 private:
  float _LifeTime = -1.0f;
};

}  // namespace Orvane
