#pragma once

#include <unordered_map>
#include <vector>

#include "engine/scene/FieldInfo.h"

namespace engine {

class ComponentRegistry;
class ComponentTypeInfo;

// Copies a live subtree in two passes: the objects and components first, then the registered
// fields, remapping references into the subtree. Hooks are the caller's to hold back.
class ObjectCopier : public ReferenceRemap {
 public:
  explicit ObjectCopier(const ComponentRegistry& registry) : m_registry(registry) {}

  // Builds the copy of `original`'s subtree under `parent` (nullptr: the active scene's root).
  SceneObject* CopyTree(const SceneObject& original, SceneObject* parent);
  // Copies every registered field of the copied components.
  void CopyFields();

  SceneObject* Map(SceneObject* original) const override;
  Component* Map(Component* original) const override;

 private:
  // The original subtree, taken before anything is created, so a copy placed inside the
  // original is not copied again.
  struct Node {
    const SceneObject* object;
    std::vector<Node> children;
  };
  struct CopiedComponent {
    const Component* original;
    Component* copy;
    std::shared_ptr<const ComponentTypeInfo> type;
  };

  static Node Snapshot(const SceneObject& object);
  SceneObject* Build(const Node& node, SceneObject* parent);
  void CopyComponents(const SceneObject& original, SceneObject& copy);

  const ComponentRegistry& m_registry;
  std::unordered_map<const SceneObject*, SceneObject*> m_objects;
  std::unordered_map<const Component*, Component*> m_components;
  std::vector<CopiedComponent> m_copied;
};

}  // namespace engine
