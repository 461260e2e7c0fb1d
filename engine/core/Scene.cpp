/*
 * Passes ownership of root objects in and out of the scene's RootList; attaching also clears the
 * parent and points the whole subtree at this scene.
 */
#include "engine/core/Scene.h"

#include "engine/core/SceneObject.h"

namespace engine {

Scene::Scene(std::string name) : m_name(std::move(name)) {}

Scene::~Scene() = default;

void Scene::AttachRoot(std::unique_ptr<SceneObject> root) {
  root->SetParentPointer(nullptr);
  root->SetSceneRecursive(this);
  m_roots.Append(std::move(root));
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject& root) { return m_roots.Remove(root); }

}  // namespace engine
