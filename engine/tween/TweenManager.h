#pragma once

#include <cstddef>
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

// Runs the tweens of one runtime. The runtime owns one and calls Advance once per frame; tests
// may drive their own. Tweens are kept in one contiguous vector in creation order and advanced
// without allocating. Main thread only.
class TweenManager {
 public:
  TweenManager() = default;
  // Kills every tween still running (no end values, no callbacks); their handles go inactive.
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Advances every active tween by `deltaTime` seconds of scaled time, in creation order, and
  // runs completion callbacks. Tweens created meanwhile (chaining) start at the next call.
  void Advance(double deltaTime);
  // Number of tweens neither complete nor killed.
  std::size_t ActiveCount() const { return m_activeCount; }
  // Kills every tween without writing end values or running callbacks.
  void KillAll();

  // Internal: takes a new tween (it starts at the next Advance) and hands back its handle.
  TweenHandle Add(TweenRecord record);

 private:
  friend class TweenHandle;

  // Opens a section in which user code may run: tweens it creates wait in m_incoming so that
  // m_tweens never reallocates under a reference. The outermost close merges them.
  void EnterUserCode() { ++m_userCodeDepth; }
  void LeaveUserCode();

  void Step(TweenRecord& record, double deltaTime);
  // Marks a record complete or killed; a completion runs the callback. `record` may be gone
  // afterwards (the callback can do anything).
  void Finish(TweenRecord& record, TweenStatus status);
  void Kill(std::size_t index, bool complete);
  TweenRecord& RecordAt(std::size_t index);
  void MergeIncoming();
  void RemoveDead();

  std::vector<TweenRecord> m_tweens;
  std::vector<TweenRecord> m_incoming;
  std::size_t m_activeCount = 0;
  std::size_t m_deadCount = 0;
  int m_userCodeDepth = 0;
  bool m_advancing = false;
};

}  // namespace engine
