#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

// A node of a scene: a name, a tag, an active flag, a transform, components and children.
// Objects own their components and children; scenes own their root objects. An object is active
// in the hierarchy only when it and all its ancestors are active; only then do its components
// get hooks. Destroying an object makes it and its subtree inert at once; memory is freed at the
// end of the frame.
class SceneObject : public Object {
 public:
  ~SceneObject() override;

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  const std::string& Tag() const { return m_tag; }
  void SetTag(std::string tag) { m_tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return m_tag == tag; }

  // The object's own flag, and whether it and every ancestor are active.
  bool ActiveSelf() const { return m_activeSelf; }
  bool ActiveInHierarchy() const;
  // Changes the own flag; runs enable/disable hooks of the subtree when that changes its
  // hierarchy activity. The first activation runs the creation hooks.
  void SetActive(bool active);

  Transform& GetTransform() { return m_transform; }
  const Transform& GetTransform() const { return m_transform; }
  Scene* GetScene() const { return m_scene; }
  SceneObject* Parent() const { return m_parent; }
  // Reparents under `parent` (nullptr: root of its scene), keeping world or local placement.
  void SetParent(SceneObject* parent, bool keepWorldPlacement = true);
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return m_children; }
  // A direct child by name (active or not), or a "a/b" path; nullptr when missing.
  SceneObject* FindChild(std::string_view nameOrPath) const;
  // "root/child/grandchild", for error messages and automation.
  std::string Path() const;

  // Adds a component; its creation hook runs at once when the object is active.
  template <class T, class... Args>
    requires std::is_base_of_v<Component, T>
  T* AddComponent(Args&&... args);
  // The first component of type T (derived types included), or nullptr.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // Depth-first over this object and its descendants; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // This object first, then each ancestor.
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
  // The hooks any of its components may override (HookBits), so that a notification can pass
  // over an object with no component to tell without visiting each.
  std::uint32_t HooksOfComponents() const { return m_componentHooks; }

  // Internal: used by the runtime and the scene loader.
  SceneObject(std::string name, Scene* scene);
  Component* AttachComponent(std::unique_ptr<Component> component);
  void DetachComponent(Component& component, std::vector<std::unique_ptr<Component>>& graveyard);
  std::unique_ptr<SceneObject> DetachChild(SceneObject& child);
  void AttachChild(std::unique_ptr<SceneObject> child, std::size_t index = SIZE_MAX);
  void SetSceneRecursive(Scene* scene);
  void SetParentPointer(SceneObject* parent) { m_parent = parent; }
  bool IsDestroying() const { return m_destroying; }
  void SetDestroying() { m_destroying = true; }
  void MarkDeadRecursive();
  void SetActiveFlagOnly(bool active) { m_activeSelf = active; }
  // Where the scene's root list keeps this object while it is a root.
  std::size_t RootSlot() const { return m_rootSlot; }
  void SetRootSlot(std::size_t slot) { m_rootSlot = slot; }

 private:
  std::string m_name;
  std::string m_tag = "Untagged";
  bool m_activeSelf = true;
  bool m_destroying = false;
  Scene* m_scene = nullptr;
  SceneObject* m_parent = nullptr;
  std::size_t m_rootSlot = 0;
  Transform m_transform{*this};
  std::vector<std::unique_ptr<Component>> m_components;
  std::uint32_t m_componentHooks = 0;  // kept up to date as components come and go
  std::vector<std::unique_ptr<SceneObject>> m_children;
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"

namespace engine {

template <class T, class... Args>
  requires std::is_base_of_v<Component, T>
T* SceneObject::AddComponent(Args&&... args) {
  return static_cast<T*>(AttachComponent(MakeComponent<T>(std::forward<Args>(args)...)));
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& component : m_components) {
    if (component->IsLive()) {
      if (auto* typed = detail::ComponentAs<T>(component.get())) return typed;
    }
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : m_components) {
    if (component->IsLive()) {
      if (auto* typed = detail::ComponentAs<T>(component.get())) found.push_back(typed);
    }
  }
  return found;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const auto& child : m_children) {
    if (!includeInactive && !child->ActiveSelf()) continue;
    if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !ActiveInHierarchy()) return found;
  for (T* own : GetComponents<T>()) found.push_back(own);
  for (const auto& child : m_children) {
    if (!includeInactive && !child->ActiveSelf()) continue;
    for (T* nested : child->GetComponentsInChildren<T>(includeInactive)) found.push_back(nested);
  }
  return found;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* node = this; node; node = node->Parent()) {
    if (T* found = node->GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace engine
