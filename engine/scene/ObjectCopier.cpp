/*
 * Copies a live object tree in two steps that the caller runs in order. CopyTree creates the
 * objects and components and records each original with its copy. CopyFields then copies the field
 * values and passes this copier as the remap, so references look up their targets in those
 * records. The copies must all exist by then, or a reference to a later sibling would still point
 * at the original.
 */
#include "engine/scene/ObjectCopier.h"

#include <typeinfo>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/TypeName.h"

namespace engine {

ObjectCopier::Node ObjectCopier::Snapshot(const SceneObject& object) {
  Node node{&object, {}};
  for (const auto& child : object.Children()) {
    if (child->IsLive()) node.children.push_back(Snapshot(*child));
  }
  return node;
}

SceneObject* ObjectCopier::CopyTree(const SceneObject& original, SceneObject* parent) {
  return Build(Snapshot(original), parent);
}

SceneObject* ObjectCopier::Build(const Node& node, SceneObject* parent) {
  const SceneObject& original = *node.object;
  SceneObject& copy = Runtime::Current().CreateObject(original.Name(), parent);
  m_objects[&original] = &copy;
  copy.SetTag(original.Tag());
  if (!original.ActiveSelf()) copy.SetActiveFlagOnly(false);
  const Transform& from = original.GetTransform();
  Transform& to = copy.GetTransform();
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalRotation(from.LocalRotation());
  to.SetLocalScale(from.LocalScale());
  CopyComponents(original, copy);
  for (const Node& child : node.children) Build(child, &copy);
  return &copy;
}

void ObjectCopier::CopyComponents(const SceneObject& original, SceneObject& copy) {
  for (const auto& component : original.Components()) {
    if (!component->IsLive()) continue;
    const Component& source = *component;
    // typeid on a reference gives the dynamic type, so a derived component is looked up as itself
    // and not as Component.
    std::shared_ptr<const ComponentTypeInfo> type = m_registry.Find(std::type_index(typeid(source)));
    std::unique_ptr<Component> created = type ? type->Create() : nullptr;
    if (!created) {
      Log::Warning(
          "[Instantiate] \"{0}\": the component type {1} is not registered, so the copy goes without it",
          original.Path(), ReadableTypeName(typeid(source)));
      // No pair is recorded, so references to the component left out keep pointing at the original
      // one.
      continue;
    }
    Component* attached = copy.AttachComponent(std::move(created));
    // Not awake yet, so this runs no hook; the queued activation honours it.
    if (!source.IsEnabled()) attached->SetEnabled(false);
    m_components[&source] = attached;
    m_copied.push_back({&source, attached, std::move(type)});
  }
}

void ObjectCopier::CopyFields() {
  for (const CopiedComponent& entry : m_copied) {
    // A pair is skipped when either side has been destroyed since the first step.
    if (!entry.copy->IsLive() || !entry.original->IsLive()) continue;
    for (const auto& field : entry.type->Fields()) field->copy(*entry.copy, *entry.original, *this);
  }
}

SceneObject* ObjectCopier::Map(SceneObject* original) const {
  // Targets outside the copied tree, and null, are not in the map and come back unchanged.
  const auto found = m_objects.find(original);
  return found == m_objects.end() ? original : found->second;
}

Component* ObjectCopier::Map(Component* original) const {
  const auto found = m_components.find(original);
  return found == m_components.end() ? original : found->second;
}

}  // namespace engine
