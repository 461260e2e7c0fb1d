#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/task/Waits.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;

// Where a tween is in its life; shared between the manager and the handles so that a handle
// stays safe to use after the tween (or its whole manager) is gone.
enum class TweenStatus : unsigned char { Active, Complete, Killed };

struct TweenState {
  TweenStatus status = TweenStatus::Active;
  TweenManager* manager = nullptr;  // set only while the tween is active
  std::size_t index = 0;            // the tween's place in its manager, kept up to date
};

// A weak reference to a tween. Copies refer to the same tween. Default-constructed handles,
// and handles of tweens that completed or were killed, are inactive and ignore the setters.
// `co_await handle;` in a frame task waits until the tween is complete or killed.
class TweenHandle {
 public:
  TweenHandle() = default;
  // Internal: made by TweenManager::Add.
  explicit TweenHandle(std::shared_ptr<TweenState> state) : m_state(std::move(state)) {}

  // True while the tween is neither complete nor killed.
  bool IsActive() const { return m_state && m_state->status == TweenStatus::Active; }
  // True once the tween reached its end (by time or by Kill(true)).
  bool IsComplete() const { return m_state && m_state->status == TweenStatus::Complete; }
  // True once the tween is complete or killed (also for a default handle): what co_await waits for.
  bool IsDone() const { return !IsActive(); }

  // Stops the tween. With `complete`, first writes the end value and runs the completion
  // callback (unless the target is destroyed, which kills it silently).
  void Kill(bool complete = false);

  // Sets the easing curve (default kDefaultEase).
  TweenHandle& SetEase(Ease ease);
  // Waits this long (scaled seconds, negative counts as 0) before moving; the start value is
  // read when the delay is over. Meant to be set right after creation.
  TweenHandle& SetDelay(float seconds);
  // Replaces the callback run once when the tween completes (not when it is killed). It runs
  // inside TweenManager::Advance, or inside Kill(true).
  TweenHandle& OnComplete(std::function<void()> callback);

  // Used by the frame-task promise for `co_await handle`: a WaitUntil on IsDone, so there is
  // no suspension when the tween is already done, else the task resumes at the first
  // ResumeWaiting that finds it complete or killed.
  ConditionWait BindTo(detail::TaskCore& awaiting) const;

 private:
  std::shared_ptr<TweenState> m_state;
};

}  // namespace engine
