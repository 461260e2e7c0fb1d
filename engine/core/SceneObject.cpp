/*
 * Maintains the object tree: who owns whom, which scene a subtree belongs to and whether it is
 * active. Changes of flag or parent compare hierarchy activity before and after, and tell the
 * Lifecycle only when it really changed. Reparenting is a detach followed by an attach, with
 * ownership held by a local pointer in between.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene* scene) : m_name(std::move(name)), m_scene(scene) {}

SceneObject::~SceneObject() = default;

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* node = this; node; node = node->m_parent) {
    // A dead ancestor counts as inactive, just like one that is switched off.
    if (!node->m_activeSelf || !node->IsLive()) return false;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (m_activeSelf == active || !IsLive()) return;
  // Under an inactive parent both readings are false, so only the flag changes and no hooks run
  // until the parent is activated.
  const bool wasActive = ActiveInHierarchy();
  m_activeSelf = active;
  const bool nowActive = ActiveInHierarchy();
  Lifecycle& lifecycle = Runtime::Current().GetLifecycle();
  if (!wasActive && nowActive) lifecycle.ActivateTree(*this);
  if (wasActive && !nowActive) lifecycle.DeactivateTree(*this);
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPlacement) {
  if (!IsLive() || parent == m_parent) return;
  // Walks up from the new parent; meeting this object would mean a cycle, which would cut the
  // subtree off from its scene and make upward walks endless.
  for (SceneObject* node = parent; node; node = node->m_parent) {
    if (node == this) {
      Log::Error("[SceneObject] cannot parent {0} under its own descendant {1}", Path(), parent->Path());
      return;
    }
  }
  const bool wasActive = ActiveInHierarchy();
  // World placement has to be read while the old parent is still attached, as it depends on the
  // ancestors.
  const Vec3 worldPosition = m_transform.Position();
  const Quat worldRotation = m_transform.Rotation();
  const Vec3 worldScale = m_transform.LossyScale();

  std::unique_ptr<SceneObject> self = m_parent ? m_parent->DetachChild(*this) : m_scene->DetachRoot(*this);
  if (parent) {
    parent->AttachChild(std::move(self));
    // AttachChild leaves the scene pointer alone, so a move across scenes is completed here.
    // AttachRoot does this itself.
    SetSceneRecursive(parent->m_scene);
  } else {
    m_scene->AttachRoot(std::move(self));
  }

  if (keepWorldPlacement) {
    m_transform.SetPosition(worldPosition);
    m_transform.SetRotation(worldRotation);
    const Vec3 parentScale = parent ? parent->GetTransform().LossyScale() : Vec3(1.0f);
    // Divides the parent's scale out per axis: world scale 6 under a parent scale of 3 gives local
    // 2. A zero parent scale can't be divided out, so the world value is used as it is.
    auto part = [](float v, float d) { return d == 0.0f ? v : v / d; };
    m_transform.SetLocalScale(Vec3(part(worldScale.x, parentScale.x), part(worldScale.y, parentScale.y),
                                   part(worldScale.z, parentScale.z)));
  } else {
    m_transform.SetLocalPosition(m_transform.LocalPosition());  // marks the move for caches
  }

  const bool nowActive = ActiveInHierarchy();
  Lifecycle& lifecycle = Runtime::Current().GetLifecycle();
  if (!wasActive && nowActive) lifecycle.ActivateTree(*this);
  if (wasActive && !nowActive) lifecycle.DeactivateTree(*this);
}

SceneObject* SceneObject::FindChild(std::string_view nameOrPath) const {
  const SceneObject* node = this;
  while (node) {
    const std::size_t slash = nameOrPath.find('/');
    // For "a/b" the segment is "a" and "b" remains for the next turn; without a slash the whole
    // text is the segment. Each step takes the first live child of that name and never backtracks,
    // so a later sibling also called "a" is not tried.
    const std::string_view segment = nameOrPath.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& child : node->m_children) {
      if (child->IsLive() && child->m_name == segment) {
        next = child.get();
        break;
      }
    }
    if (slash == std::string_view::npos) return const_cast<SceneObject*>(next);
    node = next;
    nameOrPath.remove_prefix(slash + 1);
  }
  return nullptr;
}

std::string SceneObject::Path() const {
  std::string path = m_name;
  for (const SceneObject* node = m_parent; node; node = node->m_parent) {
    path = node->m_name + "/" + path;
  }
  return path;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->SetOwner(this);
  // Owner, hook mask and ownership are all set before the Lifecycle is told, because the creation
  // hook may run inside that call and look at this object.
  m_componentHooks |= raw->HooksItMayHandle();
  m_components.push_back(std::move(component));
  Runtime::Current().GetLifecycle().OnComponentAttached(*raw);
  return raw;
}

void SceneObject::DetachComponent(Component& component, std::vector<std::unique_ptr<Component>>& graveyard) {
  auto it = std::find_if(m_components.begin(), m_components.end(),
                         [&](const auto& owned) { return owned.get() == &component; });
  if (it == m_components.end()) return;
  // The caller's graveyard takes ownership, so a component can be detached while its own code is
  // still running.
  graveyard.push_back(std::move(*it));
  m_components.erase(it);
  // Rebuilt from scratch because components can share bits: with masks 011 and 110, clearing the
  // first one's bits would leave 100 and lose a hook the second still needs.
  m_componentHooks = 0;
  for (const auto& remaining : m_components) m_componentHooks |= remaining->HooksItMayHandle();
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(SceneObject& child) {
  auto it = std::find_if(m_children.begin(), m_children.end(),
                         [&](const auto& owned) { return owned.get() == &child; });
  if (it == m_children.end()) return nullptr;
  std::unique_ptr<SceneObject> detached = std::move(*it);
  m_children.erase(it);
  // Takes the child's share off this transform; AttachChild adds it to the new parent's.
  m_transform.AdjustObservedBelow(-detached->m_transform.ObservedBelow());
  detached->m_parent = nullptr;
  return detached;
}

void SceneObject::AttachChild(std::unique_ptr<SceneObject> child, std::size_t index) {
  child->m_parent = this;
  m_transform.AdjustObservedBelow(child->m_transform.ObservedBelow());
  // A new parent is a new world placement: caches keyed on the hierarchy stamp must see it.
  child->m_transform.SetLocalPosition(child->m_transform.LocalPosition());
  // Too large an index means append: with 3 children, 7 becomes 3, and so does the default
  // SIZE_MAX.
  index = std::min(index, m_children.size());
  m_children.insert(m_children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  m_scene = scene;
  for (const auto& child : m_children) child->SetSceneRecursive(scene);
}

void SceneObject::MarkDeadRecursive() {
  // Only marks things dead, components and descendants before the object itself; nothing is freed,
  // so pointers into the subtree stay valid here.
  for (const auto& component : m_components) component->MarkDestroyed();
  for (const auto& child : m_children) child->MarkDeadRecursive();
  MarkDead();
}

}  // namespace engine
