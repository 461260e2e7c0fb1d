#pragma once

#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Image.h"

// The game's scene-change effects: fades of the one full-screen image "FadeImage" under the
// active object "FadeView".
class SceneUtility {
 public:
  // The cached fade image, looked up again while the cache is not live.
  static engine::Image* GetFadeImage();
  // Fade to clear; a negative time means the configured fade time, read when the fade runs.
  static engine::Task FadeInEffectorCoroutine(float _time);
  // Fade to opaque; the same rule for the time.
  static engine::Task FadeOutEffectorCoroutine(float _time);

 private:
  static engine::Task Fade(float _time, float targetAlpha);
  static inline engine::Ref<engine::Image> s_fadeImage;
};
