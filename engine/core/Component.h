#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/task/Task.h"
#include "engine/task/TaskHandle.h"
#include "engine/task/TaskRunner.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Collision;

// Which hooks a component type overrides; the loop only visits those components for the
// per-frame hooks, and physics notifications skip components that override none of theirs.
enum HookBits : std::uint32_t {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
  kHookTriggers = 1u << 3,    // any of OnTriggerEnter/Stay/Exit
  kHookCollisions = 1u << 4,  // any of OnCollisionEnter/Stay/Exit
  kHookMaskKnown = 1u << 5,   // the mask was taken from the type; without it, assume every hook
  // The stay hooks alone: a pair at rest is notified on every step, mostly to components that
  // only care about its beginning and end.
  kHookTriggerStay = 1u << 6,
  kHookCollisionStay = 1u << 7,
};

// Base of everything attached to a scene object. The runtime calls the hooks below; the frame
// order is in docs/frame-loop.md. Hooks run only while the component is enabled and its object
// is active in the hierarchy (the creation and destruction hooks aside).
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& Owner() const { return *m_owner; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool IsEnabled() const { return m_enabled; }
  // Runs OnEnable/OnDisable when that changes whether the component gets hooks.
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Starts a frame task owned by this component; it runs at once up to its first wait. Refused
  // with an error log when the object is not active in the hierarchy. The component's tasks
  // stop when its object is deactivated or destroyed (not when the component is disabled).
  TaskHandle StartTask(Task task);
  void StopAllTasks();

  // --- Hooks, called by the runtime -------------------------------------------------------
  // At creation: when the object is created active, or at its first activation.
  virtual void Awake() {}
  // Each time the component starts getting hooks (after Awake at the first activation).
  virtual void OnEnable() {}
  // Each time it stops getting hooks: disabled, object deactivated, or destroyed.
  virtual void OnDisable() {}
  // Once, before the component's first physics-step or frame hook.
  virtual void Start() {}
  // Every frame, in creation order.
  virtual void Update() {}
  // Every frame after tweens and frame tasks have advanced (camera follow).
  virtual void LateUpdate() {}
  // Every fixed physics step, before the simulation of that step.
  virtual void FixedUpdate() {}
  // Trigger overlaps with another collider, after the simulation of a step.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  // Solid contacts of rigid bodies, after the simulation of a step.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  // When destroyed (directly, with its object, or with its scene), if Awake had run.
  virtual void OnDestroy() {}

  // --- Internal state used by the runtime -------------------------------------------------
  void SetOwner(SceneObject* owner) { m_owner = owner; }
  void SetHookMask(std::uint32_t mask) { m_hookMask = mask; }
  std::uint32_t HookMask() const { return m_hookMask; }
  // The hooks the component may override: its type's, or every hook when that is unknown.
  std::uint32_t HooksItMayHandle() const { return (m_hookMask & kHookMaskKnown) ? m_hookMask : ~0u; }
  // Whether the component may override one of the hooks in `bits` (kHookTriggers...).
  bool MayHandle(std::uint32_t bits) const { return (HooksItMayHandle() & bits) != 0; }
  bool HasAwoken() const { return m_awoken; }
  bool HasStarted() const { return m_started; }
  bool IsReceivingHooks() const { return m_receivingHooks; }
  void RunAwake();
  void RunEnable();
  void RunDisable();
  void RunStart();
  void RunDestroy();
  void MarkDestroyed() { MarkDead(); }
  bool IsDestroying() const { return m_destroying; }
  void SetDestroying() { m_destroying = true; }

 private:
  SceneObject* m_owner = nullptr;
  std::unique_ptr<TaskRunner> m_tasks;
  std::uint32_t m_hookMask = 0;
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_startQueued = false;
  bool m_receivingHooks = false;  // OnEnable ran without a matching OnDisable
  bool m_destroying = false;
};

// The hook bits a type overrides, found at compile time: a type that declares Update itself has
// `&T::Update` of its own class type.
template <class T>
constexpr std::uint32_t HookMaskOf() {
  std::uint32_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kHookFixedUpdate;
  using TriggerHook = void (Component::*)(Collider&);
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook> ||
                !std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>) {
    mask |= kHookTriggers;
  }
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerStay), TriggerHook>) mask |= kHookTriggerStay;
  using CollisionHook = void (Component::*)(const Collision&);
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), CollisionHook> ||
                !std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook> ||
                !std::is_same_v<decltype(&T::OnCollisionExit), CollisionHook>) {
    mask |= kHookCollisions;
  }
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), CollisionHook>) mask |= kHookCollisionStay;
  return mask | kHookMaskKnown;
}

}  // namespace engine

namespace engine {

// Creates a component of type T with its hook mask set; the scene loader and AddComponent use it.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  component->SetHookMask(HookMaskOf<T>());
  return component;
}

}  // namespace engine
