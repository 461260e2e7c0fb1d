#include "engine/task/TaskRunner.h"

#include <utility>

#include "engine/task/TaskScheduler.h"

namespace engine {

TaskRunner::TaskRunner(TaskScheduler& scheduler) : m_scheduler(&scheduler) { scheduler.Attach(*this); }

TaskRunner::~TaskRunner() {
  if (!m_scheduler) return;
  TaskScheduler* scheduler = std::exchange(m_scheduler, nullptr);  // end callbacks cannot start more here
  scheduler->Detach(*this);
  StopTasks(*scheduler);
  scheduler->Flush();
}

TaskHandle TaskRunner::Start(Task task) {
  const std::shared_ptr<detail::TaskCore>& core = task.m_core;
  if (!m_scheduler || !core || core->started) return {};
  core->started = true;
  core->scheduler = m_scheduler;
  core->runner = this;
  core->runnerIndex = m_tasks.size();
  m_tasks.push_back(core);
  TaskHandle handle(core);
  // The task may destroy this runner while it runs: touch no member after this call.
  m_scheduler->Run(core.get());
  return handle;
}

void TaskRunner::StopAll() {
  if (m_scheduler) StopTasks(*m_scheduler);
}

void TaskRunner::Stop(detail::TaskCore& task) {
  TaskScheduler* scheduler = m_scheduler;
  const CorePtr owned = Remove(task);
  task.runner = nullptr;
  scheduler->StopChain(task);
  scheduler->RunEndCallbacks();
}

TaskRunner::CorePtr TaskRunner::Remove(detail::TaskCore& task) {
  const std::size_t index = task.runnerIndex;
  CorePtr owned = std::move(m_tasks[index]);
  if (index + 1 != m_tasks.size()) {
    m_tasks[index] = std::move(m_tasks.back());
    m_tasks[index]->runnerIndex = index;
  }
  m_tasks.pop_back();
  return owned;
}

void TaskRunner::StopTasks(TaskScheduler& scheduler) {
  if (m_tasks.empty()) return;
  // Taken out first: end callbacks may start new tasks here, or destroy this runner.
  std::vector<CorePtr> tasks;
  tasks.swap(m_tasks);
  for (const CorePtr& task : tasks) {
    task->runner = nullptr;
    scheduler.StopChain(*task);
  }
  scheduler.RunEndCallbacks();
}

void TaskRunner::DetachFromScheduler() {
  TaskScheduler* scheduler = std::exchange(m_scheduler, nullptr);
  scheduler->Detach(*this);
  StopTasks(*scheduler);
}

}  // namespace engine
