/*
 * Lets the asset loader decode prefab templates: the registered function parses the file's bytes
 * and wraps the resulting document in a shared Prefab.
 */
#include "engine/scene/Prefab.h"

#include "engine/asset/AssetLoader.h"
#include "engine/scene/SceneParser.h"

namespace engine {

std::shared_ptr<const Prefab> Prefab::Parse(std::string_view text, const std::string& key,
                                            const ComponentRegistry& registry, std::string& error) {
  std::shared_ptr<const SceneDocument> document =
      ParseSceneDocument(text, key, DocumentKind::Prefab, registry, error);
  // Root() takes the first root unchecked; that holds because the parser refuses a prefab without
  // exactly one.
  return document ? std::make_shared<const Prefab>(std::move(document)) : nullptr;
}

void RegisterPrefabType(AssetLoader& loader, const ComponentRegistry& registry) {
  loader.RegisterType<Prefab>(
      [&registry](const std::string& bytes, const std::string& key, std::string& error) {
        return Prefab::Parse(bytes, key, registry, error);
      });
}

}  // namespace engine
