#include "engine/tween/TweenManager.h"

#include <exception>
#include <utility>

#include "engine/platform/Log.h"

namespace engine {
namespace {

const char* KindName(TweenKind kind) {
  switch (kind) {
    case TweenKind::Position:
      return "position";
    case TweenKind::LocalPosition:
      return "local position";
    case TweenKind::PositionAxis:
      return "position axis";
    case TweenKind::LocalPositionAxis:
      return "local position axis";
    case TweenKind::Rotation:
      return "rotation";
    case TweenKind::LocalRotation:
      return "local rotation";
    case TweenKind::Scale:
      return "scale";
    case TweenKind::Jump:
      return "jump";
    case TweenKind::LocalJump:
      return "local jump";
    case TweenKind::Value:
      return "value";
  }
  return "unknown";
}

}  // namespace

TweenManager::~TweenManager() {
  for (auto* list : {&m_tweens, &m_incoming}) {
    for (TweenRecord& record : *list) {
      if (record.dead) continue;
      record.state->status = TweenStatus::Killed;
      record.state->manager = nullptr;
    }
  }
}

void TweenManager::Advance(double deltaTime) {
  if (m_advancing) {
    Log::Error("TweenManager::Advance called from inside Advance; ignored");
    return;
  }
  if (!(deltaTime > 0.0)) deltaTime = 0.0;  // negative or NaN frame time moves nothing
  m_advancing = true;
  EnterUserCode();
  // m_tweens keeps its size and storage for the whole loop: new tweens go to m_incoming.
  for (TweenRecord& record : m_tweens) {
    if (!record.dead) Step(record, deltaTime);
  }
  m_advancing = false;
  LeaveUserCode();
  // Compacting moves records, so never while user code up the stack may hold a reference.
  if (m_userCodeDepth == 0) RemoveDead();
}

void TweenManager::KillAll() {
  for (auto* list : {&m_tweens, &m_incoming}) {
    for (TweenRecord& record : *list) {
      if (!record.dead) Finish(record, TweenStatus::Killed);  // no callback: runs no user code
    }
  }
  if (!m_advancing && m_userCodeDepth == 0) RemoveDead();
}

TweenHandle TweenManager::Add(TweenRecord record) {
  if (!(record.duration > 0.0f)) record.duration = 0.0f;
  record.state = std::make_shared<TweenState>();
  record.state->manager = this;
  auto& list = m_userCodeDepth > 0 ? m_incoming : m_tweens;
  // While user code runs, incoming tweens are numbered after the stable vector.
  record.state->index = (m_userCodeDepth > 0 ? m_tweens.size() : 0) + list.size();
  TweenHandle handle(record.state);
  list.push_back(std::move(record));
  ++m_activeCount;
  return handle;
}

void TweenManager::LeaveUserCode() {
  if (--m_userCodeDepth == 0) MergeIncoming();
}

void TweenManager::Step(TweenRecord& record, double deltaTime) {
  if (!Liveness::IsLive(record.targetId)) {
    Finish(record, TweenStatus::Killed);
    return;
  }
  record.elapsed += deltaTime;
  // Delays and durations are floats: compare at their precision, so that 0.2f seconds end on
  // the frame whose double clock reaches 0.2 rather than one frame later.
  if (static_cast<float>(record.elapsed) < record.delay) return;
  try {
    if (!record.started) {
      record.ReadStart();
      record.started = true;
      if (record.dead) return;  // the getter killed it
    }
    const double time = record.elapsed - record.delay;
    if (static_cast<float>(time) >= record.duration) {
      record.WriteEnd();
      Finish(record, TweenStatus::Complete);
      return;
    }
    const float raw = static_cast<float>(time / record.duration);
    record.WriteAt(raw, Evaluate(record.ease, raw));
  } catch (const std::exception& error) {
    // Only the getter or setter of a generic tween can throw; that tween stops, the rest go on.
    Log::Error("Tween ({0}) stopped: its getter or setter threw: {1}", KindName(record.kind), error.what());
    Finish(record, TweenStatus::Killed);
  } catch (...) {
    Log::Error("Tween ({0}) stopped: its getter or setter threw", KindName(record.kind));
    Finish(record, TweenStatus::Killed);
  }
}

void TweenManager::Finish(TweenRecord& record, TweenStatus status) {
  if (record.dead) return;  // a getter or setter killed its own tween while it ran
  record.dead = true;
  record.state->status = status;
  record.state->manager = nullptr;
  --m_activeCount;
  ++m_deadCount;
  if (status != TweenStatus::Complete || !record.onComplete) return;
  std::function<void()> callback = std::move(record.onComplete);
  record.onComplete = nullptr;
  EnterUserCode();
  try {
    callback();
  } catch (const std::exception& error) {
    Log::Error("Tween ({0}) completion callback threw: {1}", KindName(record.kind), error.what());
  } catch (...) {
    Log::Error("Tween ({0}) completion callback threw", KindName(record.kind));
  }
  LeaveUserCode();
}

void TweenManager::Kill(std::size_t index, bool complete) {
  TweenRecord& record = RecordAt(index);
  if (record.dead) return;
  EnterUserCode();
  if (complete && Liveness::IsLive(record.targetId)) {
    bool written = false;
    try {
      record.WriteEnd();
      written = true;
    } catch (const std::exception& error) {
      Log::Error("Tween ({0}) stopped: its setter threw: {1}", KindName(record.kind), error.what());
    } catch (...) {
      Log::Error("Tween ({0}) stopped: its setter threw", KindName(record.kind));
    }
    Finish(record, written ? TweenStatus::Complete : TweenStatus::Killed);
  } else {
    Finish(record, TweenStatus::Killed);
  }
  LeaveUserCode();
  // Dead records are dropped at the end of the next Advance.
}

TweenRecord& TweenManager::RecordAt(std::size_t index) {
  return index < m_tweens.size() ? m_tweens[index] : m_incoming[index - m_tweens.size()];
}

void TweenManager::MergeIncoming() {
  if (m_incoming.empty()) return;
  for (TweenRecord& record : m_incoming) {
    if (!record.dead) record.state->index = m_tweens.size();
    m_tweens.push_back(std::move(record));
  }
  m_incoming.clear();
}

void TweenManager::RemoveDead() {
  // Runs only with m_incoming merged, so m_deadCount covers m_tweens alone.
  if (m_deadCount == 0) return;
  // Stable compaction: creation order is the advance order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_tweens.size(); ++i) {
    if (m_tweens[i].dead) continue;
    if (kept != i) {
      m_tweens[kept] = std::move(m_tweens[i]);
      m_tweens[kept].state->index = kept;
    }
    ++kept;
  }
  m_tweens.erase(m_tweens.begin() + static_cast<std::ptrdiff_t>(kept), m_tweens.end());
  m_deadCount = 0;
}

}  // namespace engine
