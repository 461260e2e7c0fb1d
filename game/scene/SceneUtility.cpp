/*
 * Runs the full-screen fades as coroutines that tween the alpha of one cached image. Both public
 * fades differ only in the target alpha they pass on. The image is looked up when a fade runs, and
 * the fade ends at once if none is found.
 */
#include "game/scene/SceneUtility.h"

#include "engine/core/Find.h"
#include "engine/tween/Tweens.h"
#include "game/core/SerializeGameDef.h"

engine::Image* SceneUtility::GetFadeImage() {
  if (s_fadeImage) return s_fadeImage.Get();
  engine::SceneObject* fadeView = engine::FindObject("FadeView");
  if (!fadeView) return s_fadeImage.Get();  // the cache stays as it was
  engine::SceneObject* fadeImage = fadeView->FindChild("FadeImage");
  // A view without the child or its image component stores an empty reference, so the next call
  // searches again.
  s_fadeImage = engine::Ref<engine::Image>(fadeImage ? fadeImage->GetComponent<engine::Image>() : nullptr);
  return s_fadeImage.Get();
}

engine::Task SceneUtility::FadeInEffectorCoroutine(float _time) { return Fade(_time, 0.0f); }

engine::Task SceneUtility::FadeOutEffectorCoroutine(float _time) { return Fade(_time, 1.0f); }

engine::Task SceneUtility::Fade(float _time, float targetAlpha) {
  // Zero is not replaced: it goes to the tween as it is.
  if (_time < 0.0f) _time = SerializeGameDef::ScreenFadeTime();
  engine::Image* image = GetFadeImage();
  if (!image) co_return;
  // The tween's callbacks hold this reference instead of the raw pointer, so an image destroyed
  // during the fade reads as alpha 0 and is not written to.
  engine::Ref<engine::Image> target(image);
  // Only the alpha changes; the other channels are left as the scene data set them.
  engine::TweenHandle tween = engine::TweenFloat(
      *image, [target] { return target ? target->color.a : 0.0f; },
      [target](float alpha) {
        if (target) target->color.a = alpha;
      },
      targetAlpha, _time);
  tween.SetEase(engine::Ease::Linear);
  co_await tween;
}
