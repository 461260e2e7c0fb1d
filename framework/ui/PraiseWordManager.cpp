/*
 * Shows short-lived word pictures by copying a template image and animating each copy in its own
 * task. The ShowOnce and Show overloads fill in a default scale and rotation and meet in ShowWord,
 * which calls CreateImageObject and then starts AsyncHide. Awake has to run first, since it builds
 * the table from word to sprite. The fade lengths and existsDisplayedWord are shared by all
 * running animations.
 */
#include "framework/ui/PraiseWordManager.h"

#include <algorithm>

#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/VectorSlerp.h"

namespace Orvane {

void PraiseWordManager::Awake() {
  SingletonBehaviour<PraiseWordManager>::Awake();
  RegisterAsDictionary();
  // This overwrites fade lengths set earlier, so ModifyAnimationConfig has a lasting effect only
  // after Awake.
  fadeInTime = DEFAULT_FADE_IN_TIME;
  fadeOutTime = DEFAULT_FADE_OUT_TIME;
}

void PraiseWordManager::RegisterAsDictionary() {
  // emplace keeps an existing entry, so without this clear a second run would hold on to old
  // sprites.
  dict.clear();
  // A short list is a scene mistake: the words it lacks are reported and not shown, rather
  // than reading past the end of the list.
  if (static_cast<int>(sprites.size()) < kPraiseWordCount) {
    engine::Log::Error("[PraiseWordManager] sprites has {0} entries, {1} needed (object \"{2}\")", sprites.size(),
                       kPraiseWordCount, Owner().Path());
  }
  // With two sprites only GOOD and GREAT get an entry; sprites after the fourth are ignored. The
  // cast in the loop relies on the PraiseWord values running from 0 without gaps.
  const int count = std::min(kPraiseWordCount, static_cast<int>(sprites.size()));
  for (int value = 0; value < count; ++value) dict.emplace(static_cast<PraiseWord>(value), sprites[value]);
}

void PraiseWordManager::ModifyAnimationConfig(float fadeInTime, float fadeOutTime) {
  this->fadeInTime = fadeInTime;
  this->fadeOutTime = fadeOutTime;
}

void PraiseWordManager::ShowOnce(PraiseWord praiseWord, engine::Vec3 screenPoint, float animationTime, float popupY) {
  ShowOnce(praiseWord, screenPoint, engine::Vec3(1.0f), engine::Vec3(0.0f), animationTime, popupY);
}

void PraiseWordManager::ShowOnce(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale,
                                 float animationTime, float popupY) {
  ShowOnce(praiseWord, screenPoint, scale, engine::Vec3(0.0f), animationTime, popupY);
}

void PraiseWordManager::ShowOnce(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale,
                                 engine::Vec3 rotation, float animationTime, float popupY) {
  if (existsDisplayedWord) return;
  ShowWord(praiseWord, screenPoint, scale, rotation, animationTime, popupY, /*blocksShowOnce=*/true);
}

void PraiseWordManager::Show(PraiseWord praiseWord, engine::Vec3 screenPoint, float animationTime, float popupY) {
  Show(praiseWord, screenPoint, engine::Vec3(1.0f), engine::Vec3(0.0f), animationTime, popupY);
}

void PraiseWordManager::Show(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale,
                             float animationTime, float popupY) {
  Show(praiseWord, screenPoint, scale, engine::Vec3(0.0f), animationTime, popupY);
}

void PraiseWordManager::Show(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale,
                             engine::Vec3 rotation, float animationTime, float popupY) {
  ShowWord(praiseWord, screenPoint, scale, rotation, animationTime, popupY, /*blocksShowOnce=*/false);
}

void PraiseWordManager::ShowWord(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale,
                                 engine::Vec3 rotation, float animationTime, float popupY, bool blocksShowOnce) {
  engine::Image* image = CreateImageObject(praiseWord, screenPoint, scale, rotation);
  // Only a word really on screen blocks ShowOnce: a picture that could not be made (no template,
  // canvas or sprite) must not block every later word.
  if (!image) return;
  // Set before the animation starts, so that an animation ending at once clears it again.
  if (blocksShowOnce) existsDisplayedWord = true;
  // The start position is read back from the new picture, where CreateImageObject has just placed
  // it. The Ref lets the task notice when the picture is destroyed in the meantime.
  StartTask(AsyncHide(engine::Ref<engine::Image>(image), animationTime, image->GetTransform().Position(), popupY));
}

engine::Image* PraiseWordManager::CreateImageObject(PraiseWord praiseWord, engine::Vec3 screenPoint,
                                                    engine::Vec3 scale, engine::Vec3 rotation) {
  engine::Image* templateImage = praiseWordImage.Get();
  engine::Canvas* parentCanvas = canvas.Get();
  if (!templateImage || !parentCanvas) {
    engine::Log::Error("[PraiseWordManager] praiseWordImage or canvas is not set (object \"{0}\")", Owner().Path());
    return nullptr;
  }
  const auto sprite = dict.find(praiseWord);
  if (sprite == dict.end()) {
    engine::Log::Error("[PraiseWordManager] no sprite for word {0}", static_cast<int>(praiseWord));
    return nullptr;
  }
  // The copy goes under the canvas object, and the template itself is never changed. An owner
  // without an Image component yields null below.
  engine::SceneObject* copy = engine::Instantiate(templateImage->Owner(), &parentCanvas->Owner(), true);
  engine::Image* image = copy ? copy->GetComponent<engine::Image>() : nullptr;
  if (!image) return nullptr;
  image->sprite = sprite->second;
  engine::Transform& transform = copy->GetTransform();
  transform.SetPosition(screenPoint);
  transform.SetRotation(engine::QuatFromEuler(rotation));
  transform.SetLocalScale(scale);
  // Activating the copy explicitly makes it show even when the template is kept inactive. Its
  // alpha becomes 0 within the same call, so it does not flash up before the fade-in.
  copy->SetActive(true);
  SetAlpha(*image, 0.0f);
  // This reads the world position, so it must come after SetPosition.
  SyncRectToWorldPosition(*copy);
  return image;
}

// Runs three phases on one elapsed time e, which carries over from loop to loop. With a time of 1
// second and the default fades, alpha rises until 0.1, stays at 1 until 0.7 and then falls, being
// (1 - 0.85) / 0.3 = 0.5 at 0.85. When the time is no longer than the fade-out, the middle phase
// is skipped. The parameters are taken by value because the coroutine outlives the call that
// starts it.
engine::Task PraiseWordManager::AsyncHide(engine::Ref<engine::Image> image, float animationTime,
                                          engine::Vec3 originalPosition, float popupY) {
  const float T = animationTime;
  const engine::Vec3 target = originalPosition + engine::Vec3(0.0f, popupY, 0.0f);
  float e = 0.0f;
  // A picture destroyed by someone else ends its animation early; the flag is still cleared so
  // that ShowOnce does not stay blocked for good.
  while (image && fadeInTime > e) {
    SetAlpha(*image, std::min(e / fadeInTime, 1.0f));
    PlaceImage(*image, originalPosition, target, e, T);
    e += engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }
  while (image && e < T - fadeOutTime) {
    SetAlpha(*image, 1.0f);
    PlaceImage(*image, originalPosition, target, e, T);
    e += engine::Time::DeltaTime();
    co_await engine::NextFrame();
  }
  // Unlike in the loops above, e advances before drawing, so the last pass has e at or beyond T
  // and max holds alpha at 0 instead of letting it go negative.
  while (image && T > e) {
    e += engine::Time::DeltaTime();
    // A zero fade-out would divide by zero; the picture is simply invisible then.
    SetAlpha(*image, fadeOutTime > 0.0f ? std::max((T - e) / fadeOutTime, 0.0f) : 0.0f);
    PlaceImage(*image, originalPosition, target, e, T);
    co_await engine::NextFrame();
  }
  existsDisplayedWord = false;
  // Destroys the whole copied object, not just its Image component, unless it has gone already.
  if (engine::Image* shown = image.Get()) engine::Destroy(shown->Owner());
}

void PraiseWordManager::PlaceImage(engine::Image& image, engine::Vec3 origin, engine::Vec3 target, float e,
                                   float animationTime) {
  // A zero animation time puts the picture straight at the target instead of dividing by zero.
  const float t = animationTime > 0.0f ? e / animationTime : 1.0f;
  image.GetTransform().SetPosition(SlerpVector(origin, target, t));
  // Needed after every move, because the UI draws from the rectangle and would otherwise leave the
  // picture where it was.
  SyncRectToWorldPosition(image.Owner());
}

void PraiseWordManager::SetAlpha(engine::Image& image, float alpha) { image.color.a = alpha; }

void SyncRectToWorldPosition(engine::SceneObject& object) {
  auto* rect = object.GetComponent<engine::RectTransform>();
  // The rectangle is added when absent, so the function also works on objects that so far have
  // only a transform.
  if (!rect) rect = object.AddComponent<engine::RectTransform>();
  engine::SceneObject* parent = object.Parent();
  const float pixelsPerUnit = parent ? engine::RectTransform::PixelsPerUnit(*parent) : 1.0f;
  const engine::Vec3 world = object.GetTransform().Position();
  // Both anchors at zero make anchoredPosition count from the parent's bottom-left corner.
  rect->SetAnchors(engine::Vec2(0.0f), engine::Vec2(0.0f));
  // Overlay pixels become canvas units: a world position of (200, 100) at 2 pixels per unit gives
  // (100, 50). A scale of zero or less is treated as 1, which avoids a division by zero.
  rect->anchoredPosition = engine::Vec2(world.x, world.y) / (pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f);
}

// The strings are the names scene data uses, so renaming one breaks scenes that set it. The sprite
// table and fade lengths are left out because Awake fills them in.
void PraiseWordManager::Describe(engine::ComponentType<PraiseWordManager>& type) {
  type.Field("canvas", &PraiseWordManager::canvas)
      .Field("praiseWordImage", &PraiseWordManager::praiseWordImage)
      .Field("sprites", &PraiseWordManager::sprites);
}

}  // namespace Orvane
