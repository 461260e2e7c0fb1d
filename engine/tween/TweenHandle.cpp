#include "engine/tween/TweenHandle.h"

#include <utility>

#include "engine/tween/TweenManager.h"

namespace engine {

void TweenHandle::Kill(bool complete) {
  if (!IsActive()) return;
  // Copy: the callback run by a completing kill may reassign this handle.
  std::shared_ptr<TweenState> state = m_state;
  state->manager->Kill(state->index, complete);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (IsActive()) m_state->manager->RecordAt(m_state->index).ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (IsActive()) m_state->manager->RecordAt(m_state->index).delay = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (IsActive()) m_state->manager->RecordAt(m_state->index).onComplete = std::move(callback);
  return *this;
}

ConditionWait TweenHandle::BindTo(detail::TaskCore& awaiting) const {
  // The condition keeps the shared state, not the handle: the handle may go before the task.
  return WaitUntil([state = m_state] { return !state || state->status != TweenStatus::Active; })
      .BindTo(awaiting);
}

}  // namespace engine
