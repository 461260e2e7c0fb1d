/*
 * Spawns copies of template objects found by name in a list of references. Playing, adding and
 * querying all look names up through FindResource, so they agree on which entry a name means. Each
 * copy with a lifetime gets its own removal task, which does nothing if the copy is already gone.
 */
#include "framework/effect/EffectManager.h"

#include <algorithm>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"

namespace Orvane {

engine::SceneObject* EffectManager::Play(std::string_view name) { return Play(name, engine::Vec3(0.0f)); }

engine::SceneObject* EffectManager::Play(std::string_view name, engine::Vec3 pos) {
  EffectResource* resource = FindResource(name);
  if (!resource) return nullptr;
  engine::SceneObject* copy = engine::Instantiate(resource->Prefab());
  if (!copy) return nullptr;
  // Needed because a template is normally kept inactive.
  copy->SetActive(true);
  copy->GetTransform().SetPosition(pos);
  if (engine::SceneObject* root = _RootEffect.Get()) copy->SetParent(root, true);
  // Zero counts as a lifetime and still starts the task, while the default of -1 leaves removal to
  // other code.
  if (resource->LifeTime() >= 0.0f) {
    // The application-wide runner, so a copy is still removed if this manager goes inactive.
    engine::Runtime::Current().AppTasks().Start(DestroyAfter(engine::Ref<engine::SceneObject>(copy),
                                                             resource->LifeTime()));
  }
  return copy;
}

void EffectManager::AddResource(EffectResource* resource) {
  if (!resource || !resource->IsLive()) {
    engine::Log::Warning("[EffectManager] AddResource: resource is not set");
    return;
  }
  // Only live entries are compared, so the name of a destroyed template can be registered again.
  if (FindResource(resource->Name())) {
    engine::Log::Warning("[EffectManager] 同名のリソースがEffectManagerに登録されています name:{0}", resource->Name());
    return;
  }
  _EffectResources.emplace_back(resource);
}

void EffectManager::DeleteResource(std::string_view name) {
  // Scene data fills the list without passing through AddResource, so duplicates are possible and
  // all matches go. Entries whose template is destroyed have no name to match and stay.
  std::erase_if(_EffectResources, [name](const engine::Ref<EffectResource>& entry) {
    const EffectResource* resource = entry.Get();
    return resource && resource->Name() == name;
  });
}

bool EffectManager::IsExistResource(std::string_view name) const { return FindResource(name) != nullptr; }

EffectResource* EffectManager::FindResource(std::string_view name) const {
  // A destroyed template has no name to answer for; it is skipped rather than copied.
  for (const engine::Ref<EffectResource>& entry : _EffectResources) {
    EffectResource* resource = entry.Get();
    // The name is read from the object at each lookup, so renaming a template changes the name it
    // is found by.
    if (resource && resource->Name() == name) return resource;
  }
  return nullptr;
}

// The reference is taken by value so that the coroutine keeps its own copy across the wait.
engine::Task EffectManager::DestroyAfter(engine::Ref<engine::SceneObject> copy, float seconds) {
  co_await engine::WaitSeconds(seconds);
  if (engine::SceneObject* object = copy.Get()) engine::Destroy(*object);
}

void EffectResource::Describe(engine::ComponentType<EffectResource>& type) {
  type.Field("_LifeTime", &EffectResource::_LifeTime);
}

void EffectManager::Describe(engine::ComponentType<EffectManager>& type) {
  type.Field("_RootEffect", &EffectManager::_RootEffect).Field("_EffectResources", &EffectManager::_EffectResources);
}

}  // namespace Orvane
