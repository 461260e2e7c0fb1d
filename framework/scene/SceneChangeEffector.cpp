#include "framework/scene/SceneChangeEffector.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/platform/Log.h"

namespace Orvane {

void SceneChangeEffector::Initialize(std::optional<engine::Task> effect) {
  effectFunc = std::move(effect);
  state = State::None;
}

void SceneChangeEffector::Begin() {
  if (state == State::Doing) {
    engine::Log::Warning("[SceneChangeEffector] 既にエフェクトが実行中です");
    return;
  }
  state = State::Doing;
  if (!effectFunc) {
    state = State::Complete;
    return;
  }
  engine::TaskHandle handle = engine::Runtime::Current().AppTasks().Start(*effectFunc);
  // The effector lives as long as its controller's scene; the callback must not outlive it.
  auto alive = m_alive;
  handle.OnEnd([this, alive] {
    if (*alive) End();
  });
}

}  // namespace Orvane
