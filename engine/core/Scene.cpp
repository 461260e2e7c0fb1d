#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

Scene::Scene(std::string name) : m_name(std::move(name)) {}

Scene::~Scene() = default;

void Scene::AttachRoot(std::unique_ptr<SceneObject> root, std::size_t index) {
  root->SetParentPointer(nullptr);
  root->SetSceneRecursive(this);
  index = std::min(index, m_roots.size());
  m_roots.insert(m_roots.begin() + static_cast<std::ptrdiff_t>(index), std::move(root));
}

std::unique_ptr<SceneObject> Scene::DetachRoot(SceneObject& root) {
  auto it = std::find_if(m_roots.begin(), m_roots.end(), [&](const auto& owned) { return owned.get() == &root; });
  if (it == m_roots.end()) return nullptr;
  std::unique_ptr<SceneObject> detached = std::move(*it);
  m_roots.erase(it);
  return detached;
}

}  // namespace engine
