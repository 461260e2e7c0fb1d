#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AssetLoader;
class ComponentRegistry;
class Prefab;

// Where prefab templates named in scene data come from: a template by key, or null with `error` set.
using PrefabSource = std::function<std::shared_ptr<const Prefab>(const std::string& key, std::string& error)>;

// The process's sources of scene data: the asset loader that scene files and prefab templates
// are read through and the registry that checks them. The application sets them once at
// start-up and resets them before the loader goes away; tests set and reset them. Main thread only.
class SceneAssets {
 public:
  // Reads scene files and prefabs through `loader` (registering the Prefab type on it), checked
  // against `registry`. Prefab templates then come from the loader's LoadNow (and its cache).
  static void Use(AssetLoader& loader, ComponentRegistry& registry);
  // The same with ComponentRegistry::Shared().
  static void Use(AssetLoader& loader);
  // Forgets the loader and the prefab source; the registry goes back to ComponentRegistry::Shared().
  static void Reset();

  // The loader in use, or nullptr.
  static AssetLoader* Loader();
  // The registry in use.
  static ComponentRegistry& Registry();
  // Checks scene data against another registry (tests, the fuzzer).
  static void SetRegistry(ComponentRegistry& registry);
  // Replaces where prefab templates come from (tests, the fuzzer).
  static void SetPrefabSource(PrefabSource source);
  // A template by key from the current source; null with `error` set when it cannot be had.
  static std::shared_ptr<const Prefab> LoadPrefab(const std::string& key, std::string& error);
};

}  // namespace engine
