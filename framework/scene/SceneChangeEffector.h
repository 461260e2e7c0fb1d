#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/task/Task.h"

namespace Orvane {

// Runs one transition effect (a frame task) and reports whether it has finished. The effect task
// runs at most once: a later Begin completes without showing anything.
class SceneChangeEffector {
 public:
  SceneChangeEffector() = default;
  ~SceneChangeEffector() { *m_alive = false; }
  SceneChangeEffector(const SceneChangeEffector&) = delete;
  SceneChangeEffector& operator=(const SceneChangeEffector&) = delete;

  enum class State : std::int32_t { None = 0, Doing = 1, Complete = 2 };

  bool IsDoing() const { return state == State::Doing; }
  bool IsComplate() const { return state == State::Complete; }
  // Sets the effect (may be empty) and goes back to None.
  void Initialize(std::optional<engine::Task> effect);
  // Starts the effect on the application-wide task runner (Complete at once without one).
  void Begin();
  State GetState() const { return state; }

 private:
  void End() { state = State::Complete; }

  std::optional<engine::Task> effectFunc;
  State state = State::None;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // guards the end callback
};

}  // namespace Orvane
