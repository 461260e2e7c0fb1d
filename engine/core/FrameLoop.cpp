// The frame loop: the one place that fixes the order of a frame. docs/frame-loop.md says the
// same in prose; game code relies on this order, so change both together.
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/platform/BackgroundJobs.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void Runtime::RunFrame(double unscaledDelta) {
  AdvanceClock(unscaledDelta);

  // 1. Background jobs held for this frame (reproducible runs only) finish; scene loads and
  //    unloads begun in an earlier frame complete; then the main-thread dispatcher (work that
  //    other threads handed back), asset completions and other start-of-frame pumps.
  BackgroundJobs::RunPendingAndWait();
  CompleteSceneOperations();
  MainThreadDispatcher::Shared().Drain();
  for (const auto& pump : m_frameStartPumps) pump();

  // 2. This frame's input.
  if (m_input) m_input->BeginFrame();

  // 3. Fixed physics steps: first-frame hooks, per-step hooks, simulation, notifications.
  RunFixedSteps();

  // 4. First-frame hooks, then the every-frame hooks.
  m_lifecycle.RunPendingStarts();
  m_lifecycle.RunUpdates();

  // 5. Tweens (their completion callbacks run here).
  m_tweens->Advance(m_time.deltaTime);

  // 6. Waiting frame tasks, in the order they began waiting.
  m_tasks.ResumeWaiting();

  // 7. After-every-frame hooks (camera follow).
  m_lifecycle.RunLateUpdates();

  // 8. Render.
  if (m_renderer) m_renderer->Render();

  // 9. Free what was destroyed during the frame.
  m_lifecycle.FreeDestroyed();
  m_tasks.Flush();
  m_deadScenes.clear();
}

void Runtime::AdvanceClock(double unscaledDelta) {
  if (!(unscaledDelta >= 0.0)) unscaledDelta = 0.0;  // also rejects NaN
  m_time.frame += 1;
  m_time.unscaledDeltaTime = unscaledDelta;
  m_time.deltaTime = unscaledDelta * std::max(0.0, m_settings.timeScale);
  m_time.unscaledTime += m_time.unscaledDeltaTime;
  m_time.time += m_time.deltaTime;
  const FrameClock clock{m_time.frame, m_time.time, m_time.unscaledTime};
  m_tasks.SetClock(clock);
  std::lock_guard lock(m_sharedClockMutex);
  m_sharedClock = clock;
}

void Runtime::RunFixedSteps() {
  const double step = m_settings.fixedStep;
  if (!(step > 0.0)) return;
  // A tolerance keeps a frame of exactly one step from being read as slightly less.
  constexpr double kTolerance = 1e-9;
  m_fixedAccumulator += m_time.deltaTime;
  const double frameDelta = m_time.deltaTime;
  int steps = 0;
  while (m_fixedAccumulator + kTolerance >= step) {
    if (steps >= m_settings.maxFixedStepsPerFrame) {
      m_fixedAccumulator = 0.0;  // drop the backlog so that a slow frame cannot spiral
      break;
    }
    m_fixedAccumulator -= step;
    m_time.inFixedStep = true;
    m_time.deltaTime = step;
    m_time.fixedTime += step;
    m_lifecycle.RunPendingStarts();
    m_lifecycle.RunFixedUpdates();
    if (m_physics) {
      m_physics->Simulate(step);
      m_physics->DispatchEvents();
    }
    ++steps;
  }
  m_time.inFixedStep = false;
  m_time.deltaTime = frameDelta;
}

}  // namespace engine
