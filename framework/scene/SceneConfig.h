#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Orvane {

// What the scene manager loads for one scene key: the layer scenes loaded together, the first of
// which is the parent scene that becomes the active scene.
class SceneConfig {
 public:
  using LayerList = std::shared_ptr<std::vector<std::string>>;

  // One layer scene named like the key.
  explicit SceneConfig(std::string sceneKeyName);
  // Keeps the given list itself (shared, not copied).
  SceneConfig(std::string sceneKeyName, LayerList sceneLayerNameList);

  const std::string sceneKeyName;
  const LayerList sceneLayerNameList;

  // Layer entry 0; the list must not be empty.
  const std::string& ParentSceneName() const { return sceneLayerNameList->at(0); }
  // True when some layer equals `sceneName` exactly (case-sensitive).
  bool IsExistScene(const std::string& sceneName) const;
};

using SceneConfigList = std::vector<std::shared_ptr<SceneConfig>>;

}  // namespace Orvane
