#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/task/Task.h"
#include "engine/task/TaskCore.h"
#include "engine/task/TaskHandle.h"

namespace engine {

class TaskScheduler;

// Owns the tasks started on it: a component has one, the runtime an application-wide one.
// Destroying the runner stops its tasks.
class TaskRunner {
 public:
  explicit TaskRunner(TaskScheduler& scheduler);
  ~TaskRunner();
  TaskRunner(const TaskRunner&) = delete;
  TaskRunner& operator=(const TaskRunner&) = delete;

  // Runs `task` at once up to its first wait or its end. A task that already began (or an empty
  // one) does not run again: the handle is done.
  TaskHandle Start(Task task);
  // Stops every task of this runner with its inline children. Safe from inside one of them: the
  // running task stops at its next suspension and its frame goes at a later flush.
  void StopAll();
  // Number of tasks started here that are still running (inline children not counted).
  std::size_t RunningCount() const { return m_tasks.size(); }

 private:
  friend class TaskScheduler;
  friend class TaskHandle;

  using CorePtr = std::shared_ptr<detail::TaskCore>;

  void Stop(detail::TaskCore& task);
  CorePtr Remove(detail::TaskCore& task);
  void StopTasks(TaskScheduler& scheduler);
  void DetachFromScheduler();

  TaskScheduler* m_scheduler;
  std::size_t m_schedulerIndex = 0;
  std::vector<CorePtr> m_tasks;
};

}  // namespace engine
