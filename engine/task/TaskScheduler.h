#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/task/FrameClock.h"
#include "engine/task/TaskCore.h"
#include "engine/task/WaitEntry.h"

namespace engine {

class TaskRunner;
namespace detail {
class TaskEndWait;
}

// The queue of waiting frame tasks; one per runtime instance. Coroutines are resumed only from here
// and from TaskRunner::Start, never from inside another coroutine, so deep chains of nested tasks
// do not grow the stack. It must outlive its runners; if it does not, it stops their tasks first.
// Main thread only.
class TaskScheduler {
 public:
  TaskScheduler();
  ~TaskScheduler();
  TaskScheduler(const TaskScheduler&) = delete;
  TaskScheduler& operator=(const TaskScheduler&) = delete;

  // Sets the clock that waits are measured against; the loop calls it at the start of each frame.
  void SetClock(const FrameClock& clock) { m_clock = clock; }
  // The clock of the current frame.
  const FrameClock& Clock() const { return m_clock; }

  // Once per frame: resumes, in the order they began waiting, the tasks whose wait is met. Waits
  // begun during the call are left for a later frame. Flushes at its end.
  void ResumeWaiting();
  // Destroys the frames of tasks that finished or were stopped. Does nothing while a task runs or
  // ResumeWaiting is under way; the next flush point catches up.
  void Flush();
  // Receives the text of an exception that escaped a task; nullptr restores the stderr default.
  void SetErrorHandler(std::function<void(const std::string&)> handler);
  // Number of tasks waiting in the queue (inline parents waiting for a child are not counted).
  std::size_t WaitingCount() const;

 private:
  friend class TaskRunner;
  friend class TimeWait;
  friend class ConditionWait;
  friend class detail::TaskEndWait;

  using CorePtr = std::shared_ptr<detail::TaskCore>;

  void Enqueue(const detail::WaitEntry& entry) { m_queue.push_back(entry); }
  void Attach(TaskRunner& runner);
  void Detach(TaskRunner& runner);

  // Resumes `task` and then whatever it hands over to (a new child, or its parent once it ends).
  void Run(detail::TaskCore* task);
  detail::TaskCore* AfterResume(detail::TaskCore& task);
  void Finish(detail::TaskCore& task);
  // Ends `top` and the chain of inline children below it; frames go to the flush list, leaves first.
  void StopChain(detail::TaskCore& top);
  void StopOwnerOf(detail::TaskCore& task);
  void CollectEndCallbacks(detail::TaskCore& task);
  void RunEndCallbacks();

  bool IsMet(const detail::WaitEntry& entry) const;
  bool TestEntry(const detail::WaitEntry& entry);
  void PurgeStoppedWaits();
  void ReportError(const std::string& what, const std::exception_ptr& error);

  FrameClock m_clock;
  std::vector<detail::WaitEntry> m_queue;
  std::vector<detail::WaitEntry> m_passing;  // entries of the ResumeWaiting pass under way
  std::size_t m_passKept = 0;                // m_passing[0, m_passKept) keep waiting
  std::size_t m_passNext = 0;                // m_passing[m_passNext, end) are not tested yet
  std::vector<CorePtr> m_ended;              // frames to destroy at the next flush
  std::vector<CorePtr> m_dying;              // the batch a flush is destroying
  std::vector<std::function<void()>> m_endCallbacks;
  std::vector<TaskRunner*> m_runners;
  std::function<void(const std::string&)> m_errorHandler;
  int m_running = 0;  // nesting depth of Run
  bool m_resuming = false;
  bool m_flushing = false;
  bool m_callingBack = false;
  bool m_needsPurge = false;  // a stopped task may still have an entry in m_queue
};

}  // namespace engine
