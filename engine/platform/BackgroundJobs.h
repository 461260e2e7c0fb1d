#pragma once

#include <functional>

namespace engine {

// Background work (file reads and writes) on the worker pool. Normally a job starts at once and
// ends whenever it ends. Reproducible runs (headless with a fixed frame time) use frame
// synchronisation instead: a job submitted during a frame runs on the pool at the start of the
// next frame, which waits for it, so the frame on which it is seen finished never depends on the
// machine's speed.
class BackgroundJobs {
 public:
  enum class Mode { Free, FrameSynchronized };

  static void SetMode(Mode mode);
  static Mode GetMode();
  // Runs `job` on the shared worker pool (see the class comment for when).
  static void Submit(std::function<void()> job);
  // Frame start: in FrameSynchronized mode runs the jobs submitted before this call and waits
  // for them; jobs they submit wait for the next frame. Nothing in Free mode.
  static void RunPendingAndWait();
  // Shutdown: runs every held job, and the jobs those submit in turn, until none is left. A job
  // held for a next frame that never comes (a save asked for in the last frame) still runs.
  static void RunAllPending();
};

}  // namespace engine
