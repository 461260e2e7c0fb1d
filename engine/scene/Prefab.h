#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/SceneDocument.h"

namespace engine {

class AssetLoader;
class ComponentRegistry;

// A prefab template: a parsed and checked "squadsurge-prefab" file with exactly one root.
// Immutable and shared; the asset loader caches it by key, so LoadAsync<Prefab>("Map/Map_0.prefab")
// works once SceneAssets::Use has registered the type. Nested templates and the templates that
// fields name are fetched when it is instantiated.
class Prefab {
 public:
  explicit Prefab(std::shared_ptr<const SceneDocument> document) : m_document(std::move(document)) {}

  // Reads a prefab file; null with `error` (naming the key) when the file as a whole is unusable.
  // Problems inside objects are logged and skipped. Never throws; safe on any thread.
  static std::shared_ptr<const Prefab> Parse(std::string_view text, const std::string& key,
                                             const ComponentRegistry& registry, std::string& error);

  // The asset key it was read from.
  const std::string& Key() const { return m_document->Source(); }
  // The template's root object.
  const ObjectData& Root() const { return m_document->Roots().front(); }
  const SceneDocument& Document() const { return *m_document; }

 private:
  std::shared_ptr<const SceneDocument> m_document;
};

// Makes `loader` decode Prefab assets, checked against `registry` (which must outlive the loader).
void RegisterPrefabType(AssetLoader& loader, const ComponentRegistry& registry);

}  // namespace engine
