#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {
class Image;
}

namespace Orvane {

// The praise words a scene can pop up, each shown as its own picture (the value indexes the
// manager's picture list). Also reachable as PraiseWordManager::PraiseWord.
enum class PraiseWord : std::int32_t { GOOD = 0, GREAT = 1, Excellent = 2, AMAZING = 3 };

// Number of PraiseWord values.
inline constexpr int kPraiseWordCount = 4;

// What callers of the praise-word pop-ups see. screenPoint is the picture's position on the
// overlay (screen pixels from the bottom-left corner, y up); popupY is in the same units;
// rotation is Euler angles in degrees; times are seconds.
class IPraiseWordManager {
 public:
  virtual ~IPraiseWordManager() = default;

  // Replaces the fade lengths; words already animating use them from their next frame.
  virtual void ModifyAnimationConfig(float fadeInTime, float fadeOutTime) = 0;
  // Shows a word only while no other word shown through ShowOnce is on screen.
  virtual void ShowOnce(PraiseWord praiseWord, engine::Vec3 screenPoint, float animationTime, float popupY) = 0;
  virtual void ShowOnce(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale, float animationTime,
                        float popupY) = 0;
  virtual void ShowOnce(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale, engine::Vec3 rotation,
                        float animationTime, float popupY) = 0;
  // Shows a word: it fades in, drifts up by popupY over animationTime, fades out and is destroyed.
  virtual void Show(PraiseWord praiseWord, engine::Vec3 screenPoint, float animationTime, float popupY) = 0;
  virtual void Show(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale, float animationTime,
                    float popupY) = 0;
  virtual void Show(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale, engine::Vec3 rotation,
                    float animationTime, float popupY) = 0;
  // A new, active but fully transparent word picture placed at screenPoint; nullptr when it
  // cannot be made.
  virtual engine::Image* CreateImageObject(PraiseWord praiseWord, engine::Vec3 screenPoint, engine::Vec3 scale,
                                           engine::Vec3 rotation) = 0;
};

}  // namespace Orvane
