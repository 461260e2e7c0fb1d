#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "framework/core/SingletonBehaviour.h"
#include "framework/ui/IPraiseWordManager.h"

namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

namespace Orvane {

// Pops praise-word pictures onto the overlay: each fades in, drifts upwards, fades out and is
// destroyed. The canvas, the picture template and the pictures (image asset keys, one per
// PraiseWord in value order) are set in the resident scene.
class PraiseWordManager : public SingletonBehaviour<PraiseWordManager>, public IPraiseWordManager {
 public:
  using PraiseWord = Orvane::PraiseWord;

  // At creation: the singleton check, then the picture table and the default fade lengths.
  void Awake() override;

  void ModifyAnimationConfig(float fadeInTime, float fadeOutTime) override;
  void ShowOnce(PraiseWord praiseWord, engine::Vec3 screenPoint, float animationTime, float popupY) override;
  void ShowOnce(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale, float animationTime,
                float popupY) override;
  void ShowOnce(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale, engine::Vec3 rotation,
                float animationTime, float popupY) override;
  void Show(PraiseWord praiseWord, engine::Vec3 screenPoint, float animationTime, float popupY) override;
  void Show(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale, float animationTime,
            float popupY) override;
  void Show(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale, engine::Vec3 rotation,
            float animationTime, float popupY) override;
  engine::Image* CreateImageObject(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale,
                                   engine::Vec3 rotation) override;

  // For code that builds the manager (inactive, before its creation step): the authored values.
  void SetUp(engine::Canvas* canvas, engine::Image* praiseWordImage, std::vector<std::string> sprites) {
    this->canvas = engine::Ref<engine::Canvas>(canvas);
    this->praiseWordImage = engine::Ref<engine::Image>(praiseWordImage);
    this->sprites = std::move(sprites);
  }

  // Whether a word shown through ShowOnce may still be on screen.
  bool ExistsDisplayedWord() const { return existsDisplayedWord; }
  float FadeInTime() const { return fadeInTime; }
  float FadeOutTime() const { return fadeOutTime; }

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<PraiseWordManager>& type);

 private:
  static constexpr float DEFAULT_FADE_IN_TIME = 0.1f;
  static constexpr float DEFAULT_FADE_OUT_TIME = 0.3f;

  // Show's body; with `blocksShowOnce`, a word that is created blocks ShowOnce until a word's
  // animation ends.
  void ShowWord(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale, engine::Vec3 rotation,
                float animationTime, float popupY, bool blocksShowOnce);
  // Builds `dict` from `sprites`, one entry per PraiseWord value.
  void RegisterAsDictionary();
  // The animation of one word, from its fade-in to its destruction.
  engine::Task AsyncHide(engine::Ref<engine::Image> image, float animationTime, engine::Vec3 originalPosition,
                         float popupY);
  // Puts the picture on the path from `origin` to `target` at elapsed time e of `animationTime`.
  static void PlaceImage(engine::Image& image, engine::Vec3 origin, engine::Vec3 target, float e,
                         float animationTime);
  static void SetAlpha(engine::Image& image, float alpha);

  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Image> praiseWordImage;
  std::vector<std::string> sprites;
  std::map<PraiseWord, std::string> dict;
  bool existsDisplayedWord = false;
  float fadeInTime = DEFAULT_FADE_IN_TIME;
  float fadeOutTime = DEFAULT_FADE_OUT_TIME;
};

// Moves a UI object's rectangle so that its pivot sits at its transform's world (x, y), read as
// overlay pixels from the bottom-left corner: the UI lays objects out by their rectangles, not
// their transforms.
void SyncRectToWorldPosition(engine::SceneObject& object);

}  // namespace Orvane
