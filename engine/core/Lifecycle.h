#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class SceneObject;

// Runs the component hooks that follow from creating, activating, deactivating and destroying
// objects, keeps the per-frame hook lists, and frees destroyed objects at the end of the frame.
// Owned by the Runtime; main thread only.
class Lifecycle {
 public:
  Lifecycle();
  ~Lifecycle();

  // Creation and activation: runs Awake/OnEnable over the active part of the subtree.
  void ActivateTree(SceneObject& object);
  // Runs OnDisable and stops tasks over the subtree that was active.
  void DeactivateTree(SceneObject& object);
  // A component was attached to an object (registers its hooks; wakes it if the object is active).
  void OnComponentAttached(Component& component);
  void OnComponentEnabledChanged(Component& component);
  // Makes an object (and subtree) or a component inert now; memory goes at FreeDestroyed.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  // Queues the first-frame hook of a component that just started getting hooks.
  void QueueStart(Component& component);

  // While suspended (a loader filling in fields), activations are queued and run on resume.
  void Suspend();
  void Resume();
  bool IsSuspended() const { return m_suspendDepth > 0; }

  // Frame-loop entry points.
  void RunPendingStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void FreeDestroyed();

  // Keeps a detached object or component alive until the end of the frame.
  void Bury(std::unique_ptr<SceneObject> object);
  void Bury(std::unique_ptr<Component> component);

  std::size_t HookedCount() const { return m_update.size() + m_lateUpdate.size() + m_fixed.size(); }

 private:
  struct Entry {
    Component* component;
    LiveId id;
  };
  void RunHookList(std::vector<Entry>& list, void (Component::*hook)());
  void RunDestroyHooks(SceneObject& object);
  void DetachFromOwner(SceneObject& object);

  std::vector<Entry> m_update;
  std::vector<Entry> m_lateUpdate;
  std::vector<Entry> m_fixed;
  std::vector<Entry> m_startQueue;
  std::vector<std::pair<SceneObject*, LiveId>> m_suspendedActivations;
  std::vector<std::unique_ptr<SceneObject>> m_deadObjects;
  std::vector<std::unique_ptr<Component>> m_deadComponents;
  // Spare buffers swapped with the queues above while they are worked through.
  std::vector<Entry> m_startsRunning;
  std::vector<std::unique_ptr<SceneObject>> m_objectsFreeing;
  std::vector<std::unique_ptr<Component>> m_componentsFreeing;
  int m_suspendDepth = 0;
  bool m_listsDirty = false;
};

}  // namespace engine
