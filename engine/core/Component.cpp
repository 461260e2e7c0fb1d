/*
 * Drives a component through its hooks, using flags to keep them paired and to run Awake and Start
 * at most once. RunEnable queues the start with the runtime's lifecycle, and RunStart later
 * decides whether it still applies.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return m_owner->GetTransform(); }

const std::string& Component::Name() const { return m_owner->Name(); }

void Component::SetEnabled(bool enabled) {
  if (m_enabled == enabled || !IsLive()) return;
  m_enabled = enabled;
  Runtime::Current().GetLifecycle().OnComponentEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return IsLive() && m_enabled && m_owner && m_owner->ActiveInHierarchy();
}

TaskHandle Component::StartTask(Task task) {
  if (!IsLive() || !m_owner->ActiveInHierarchy()) {
    Log::Error("[Component] a frame task cannot start on the inactive object \"{0}\"", m_owner->Path());
    return TaskHandle();
  }
  if (!m_tasks) m_tasks = std::make_unique<TaskRunner>(Runtime::Current().Tasks());
  return m_tasks->Start(std::move(task));
}

void Component::StopAllTasks() {
  if (m_tasks) m_tasks->StopAll();
}

void Component::RunAwake() {
  if (m_awoken) return;
  m_awoken = true;
  Awake();
}

void Component::RunEnable() {
  if (m_receivingHooks || !IsLive()) return;
  // Set before the hook runs, so a RunDisable reached from inside OnEnable still calls OnDisable.
  m_receivingHooks = true;
  OnEnable();
  if (!m_started && !m_startQueued && IsLive()) {
    m_startQueued = true;
    Runtime::Current().GetLifecycle().QueueStart(*this);
  }
}

void Component::RunDisable() {
  if (!m_receivingHooks) return;
  m_receivingHooks = false;
  OnDisable();
}

void Component::RunStart() {
  m_startQueued = false;
  // A component disabled while queued is skipped with m_started still false; as the queued flag is
  // already cleared, the next RunEnable queues it again.
  if (m_started || !m_receivingHooks || !IsLive()) return;
  m_started = true;
  Start();
}

void Component::RunDestroy() {
  StopAllTasks();
  // OnDestroy runs after the tasks are stopped, and not for a component that never awoke.
  if (m_awoken) OnDestroy();
}

}  // namespace engine
