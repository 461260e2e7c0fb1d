/*
 * Builds the layer list for a scene key and searches it by name.
 */
#include "framework/scene/SceneConfig.h"

#include <algorithm>

namespace Orvane {

// The key is copied rather than moved because both members are initialised from the same
// parameter.
SceneConfig::SceneConfig(std::string sceneKeyName)
    : sceneKeyName(sceneKeyName), sceneLayerNameList(std::make_shared<std::vector<std::string>>(1, sceneKeyName)) {}

SceneConfig::SceneConfig(std::string sceneKeyName, LayerList sceneLayerNameList)
    : sceneKeyName(std::move(sceneKeyName)), sceneLayerNameList(std::move(sceneLayerNameList)) {}

bool SceneConfig::IsExistScene(const std::string& sceneName) const {
  // The list pointer must not be null; an empty list gives false.
  return std::find(sceneLayerNameList->begin(), sceneLayerNameList->end(), sceneName) != sceneLayerNameList->end();
}

}  // namespace Orvane
