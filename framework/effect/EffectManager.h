#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/task/Task.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/effect/EffectResource.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

namespace Orvane {

// Registry of visual effects by name: plays active copies of effect templates at a world
// position and removes each copy when its lifetime is over. One per process, in the resident scene.
class EffectManager : public SingletonBehaviour<EffectManager> {
 public:
  // Play(name, (0, 0, 0)).
  engine::SceneObject* Play(std::string_view name);
  // An active copy of the first effect registered under `name`, placed at `pos` (under the root
  // effect parent when set); nullptr, silently, when no effect has that name.
  engine::SceneObject* Play(std::string_view name, engine::Vec3 pos);
  // Registers an effect; a name already registered is refused with a warning.
  void AddResource(EffectResource* resource);
  // Removes every registered effect with that name (nothing when there is none).
  void DeleteResource(std::string_view name);
  // Whether some registered effect has that name.
  bool IsExistResource(std::string_view name) const;

  // Authored values, also settable from code.
  void SetRootEffect(engine::SceneObject* root) { _RootEffect = engine::Ref<engine::SceneObject>(root); }
  const std::vector<engine::Ref<EffectResource>>& Resources() const { return _EffectResources; }

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<EffectManager>& type);

 private:
  // The first live registered effect named `name`, or nullptr.
  EffectResource* FindResource(std::string_view name) const;
  // Destroys a played copy once its lifetime has passed (scaled time).
  static engine::Task DestroyAfter(engine::Ref<engine::SceneObject> copy, float seconds);

  engine::Ref<engine::SceneObject> _RootEffect;
  std::vector<engine::Ref<EffectResource>> _EffectResources;
};

}  // namespace Orvane
