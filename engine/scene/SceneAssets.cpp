/*
 * Keeps the process-wide loader, registry and prefab source that scene loading draws on. Use sets
 * all three, the setters replace one each, and Reset clears them. The loader and registry are held
 * by plain pointer, so both must stay alive until they are reset or replaced.
 */
#include "engine/scene/SceneAssets.h"

#include "engine/asset/AssetLoader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"

namespace engine {
namespace {

AssetLoader* s_loader = nullptr;
ComponentRegistry* s_registry = nullptr;
PrefabSource s_prefabs;

}  // namespace

void SceneAssets::Use(AssetLoader& loader, ComponentRegistry& registry) {
  s_loader = &loader;
  s_registry = &registry;
  RegisterPrefabType(loader, registry);
  s_prefabs = [&loader](const std::string& key, std::string& error) -> std::shared_ptr<const Prefab> {
    AssetRequest<Prefab> request = loader.LoadNow<Prefab>(key);
    if (request.Status() != AssetStatus::Succeeded) error = request.Error();
    return request.Result();
  };
}

void SceneAssets::Use(AssetLoader& loader) { Use(loader, ComponentRegistry::Shared()); }

void SceneAssets::Reset() {
  s_loader = nullptr;
  s_registry = nullptr;
  s_prefabs = nullptr;
}

AssetLoader* SceneAssets::Loader() { return s_loader; }

ComponentRegistry& SceneAssets::Registry() { return s_registry ? *s_registry : ComponentRegistry::Shared(); }

// Changes only what Registry() returns. A decoder that Use has registered on a loader keeps the
// registry it was given then.
void SceneAssets::SetRegistry(ComponentRegistry& registry) { s_registry = &registry; }

void SceneAssets::SetPrefabSource(PrefabSource source) { s_prefabs = std::move(source); }

std::shared_ptr<const Prefab> SceneAssets::LoadPrefab(const std::string& key, std::string& error) {
  if (!s_prefabs) {
    error = "no asset loader is set up for scene data (SceneAssets::Use)";
    return nullptr;
  }
  std::shared_ptr<const Prefab> prefab = s_prefabs(key, error);
  // Gives the caller a reason even when the source returned null without one.
  if (!prefab && error.empty()) error = "not found";
  return prefab;
}

}  // namespace engine
