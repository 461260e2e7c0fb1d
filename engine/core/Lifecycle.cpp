#include "engine/core/Lifecycle.h"

#include <array>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// The items of an object's component or child list, with their ids, taken before hooks run so
// that hooks may add or remove items. Small lists, the usual case, stay on the stack: hook
// passes run for every created and destroyed object.
template <class T>
class Snapshot {
 public:
  using Item = std::pair<T*, LiveId>;

  explicit Snapshot(const std::vector<std::unique_ptr<T>>& owned) : m_size(owned.size()) {
    Item* items = m_inline.data();
    if (m_size > m_inline.size()) {
      m_heap.resize(m_size);
      items = m_heap.data();
    }
    for (std::size_t i = 0; i < m_size; ++i) items[i] = Item(owned[i].get(), owned[i]->GetLiveId());
    m_items = items;
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;

  const Item* begin() const { return m_items; }
  const Item* end() const { return m_items + m_size; }

 private:
  std::array<Item, 8> m_inline{};
  std::vector<Item> m_heap;
  std::size_t m_size;
  const Item* m_items = nullptr;
};

void MarkDestroyingRecursive(SceneObject& object) {
  object.SetDestroying();
  for (const auto& component : object.Components()) component->SetDestroying();
  for (const auto& child : object.Children()) MarkDestroyingRecursive(*child);
}

}  // namespace

Lifecycle::Lifecycle() = default;
Lifecycle::~Lifecycle() = default;

void Lifecycle::ActivateTree(SceneObject& object) {
  if (m_suspendDepth > 0) {
    m_suspendedActivations.emplace_back(&object, object.GetLiveId());
    return;
  }
  if (!object.ActiveInHierarchy()) return;
  for (auto [component, id] : Snapshot(object.Components())) {
    if (!Liveness::IsLive(id)) continue;
    if (!object.ActiveInHierarchy()) return;  // a hook switched the object off
    component->RunAwake();
    if (Liveness::IsLive(id) && component->IsEnabled() && object.ActiveInHierarchy()) component->RunEnable();
  }
  for (auto [child, id] : Snapshot(object.Children())) {
    if (Liveness::IsLive(id) && child->ActiveSelf()) ActivateTree(*child);
  }
}

void Lifecycle::DeactivateTree(SceneObject& object) {
  for (auto [component, id] : Snapshot(object.Components())) {
    if (!Liveness::IsLive(id)) continue;
    component->RunDisable();
    component->StopAllTasks();
  }
  for (auto [child, id] : Snapshot(object.Children())) {
    if (Liveness::IsLive(id)) DeactivateTree(*child);
  }
}

void Lifecycle::OnComponentAttached(Component& component) {
  const Entry entry{&component, component.GetLiveId()};
  const std::uint32_t mask = component.HookMask();
  if (mask & kHookUpdate) m_update.push_back(entry);
  if (mask & kHookLateUpdate) m_lateUpdate.push_back(entry);
  if (mask & kHookFixedUpdate) m_fixed.push_back(entry);

  SceneObject& owner = component.Owner();
  if (!owner.ActiveInHierarchy()) return;
  if (m_suspendDepth > 0) {
    m_suspendedActivations.emplace_back(&owner, owner.GetLiveId());
    return;
  }
  component.RunAwake();
  if (component.IsLive() && component.IsEnabled() && owner.ActiveInHierarchy()) component.RunEnable();
}

void Lifecycle::OnComponentEnabledChanged(Component& component) {
  if (!component.HasAwoken() || !component.Owner().ActiveInHierarchy()) return;
  if (component.IsEnabled()) {
    component.RunEnable();
  } else {
    component.RunDisable();
  }
}

void Lifecycle::QueueStart(Component& component) { m_startQueue.push_back({&component, component.GetLiveId()}); }

void Lifecycle::Destroy(SceneObject& object) {
  if (!object.IsLive() || object.IsDestroying()) return;
  MarkDestroyingRecursive(object);
  DeactivateTree(object);
  RunDestroyHooks(object);
  object.MarkDeadRecursive();
  DetachFromOwner(object);
  m_listsDirty = true;
}

void Lifecycle::Destroy(Component& component) {
  if (!component.IsLive() || component.IsDestroying()) return;
  component.SetDestroying();
  component.RunDisable();
  component.RunDestroy();
  component.MarkDestroyed();
  component.Owner().DetachComponent(component, m_deadComponents);
  m_listsDirty = true;
}

void Lifecycle::RunDestroyHooks(SceneObject& object) {
  for (auto [component, id] : Snapshot(object.Components())) component->RunDestroy();
  for (auto [child, id] : Snapshot(object.Children())) RunDestroyHooks(*child);
}

void Lifecycle::DetachFromOwner(SceneObject& object) {
  std::unique_ptr<SceneObject> owned;
  if (SceneObject* parent = object.Parent()) {
    owned = parent->DetachChild(object);
  } else if (Scene* scene = object.GetScene()) {
    owned = scene->DetachRoot(object);
  }
  if (owned) m_deadObjects.push_back(std::move(owned));
}

void Lifecycle::Bury(std::unique_ptr<SceneObject> object) { m_deadObjects.push_back(std::move(object)); }

void Lifecycle::Bury(std::unique_ptr<Component> component) { m_deadComponents.push_back(std::move(component)); }

void Lifecycle::Suspend() { ++m_suspendDepth; }

void Lifecycle::Resume() {
  if (m_suspendDepth == 0 || --m_suspendDepth > 0) return;
  std::vector<std::pair<SceneObject*, LiveId>> queued;
  queued.swap(m_suspendedActivations);
  for (auto [object, id] : queued) {
    if (Liveness::IsLive(id) && object->ActiveInHierarchy()) ActivateTree(*object);
  }
}

void Lifecycle::RunPendingStarts() {
  // Starts may create components whose own Start must also run before this frame's hooks.
  for (int round = 0; round < 64 && !m_startQueue.empty(); ++round) {
    // The spare buffer keeps its capacity between frames, so queuing allocates nothing.
    m_startsRunning.swap(m_startQueue);
    for (const Entry& entry : m_startsRunning) {
      if (Liveness::IsLive(entry.id)) entry.component->RunStart();
    }
    m_startsRunning.clear();
  }
}

void Lifecycle::RunHookList(std::vector<Entry>& list, void (Component::*hook)()) {
  // Components added during the pass are not visited until the next pass; removals only
  // happen in FreeDestroyed, so indexes stay valid.
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Entry entry = list[i];
    if (!Liveness::IsLive(entry.id)) continue;
    Component* component = entry.component;
    if (!component->IsReceivingHooks() || !component->HasStarted()) continue;
    (component->*hook)();
  }
}

void Lifecycle::RunFixedUpdates() { RunHookList(m_fixed, &Component::FixedUpdate); }
void Lifecycle::RunUpdates() { RunHookList(m_update, &Component::Update); }
void Lifecycle::RunLateUpdates() { RunHookList(m_lateUpdate, &Component::LateUpdate); }

void Lifecycle::FreeDestroyed() {
  if (m_listsDirty) {
    auto compact = [](std::vector<Entry>& list) {
      std::erase_if(list, [](const Entry& entry) { return !Liveness::IsLive(entry.id); });
    };
    compact(m_update);
    compact(m_lateUpdate);
    compact(m_fixed);
    compact(m_startQueue);
    m_listsDirty = false;
  }
  // Destructors may bury more (a component owning objects); keep freeing until nothing is left.
  // The spare buffers keep their capacity, so burying allocates nothing from frame to frame.
  while (!m_deadObjects.empty() || !m_deadComponents.empty()) {
    m_objectsFreeing.swap(m_deadObjects);
    m_componentsFreeing.swap(m_deadComponents);
    m_componentsFreeing.clear();  // components before objects, as they always went
    m_objectsFreeing.clear();
  }
}

}  // namespace engine
