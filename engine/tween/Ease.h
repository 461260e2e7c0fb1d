#pragma once

namespace engine {

// Easing curves of tweens: how the normalised time [0, 1] maps to the share of the way done.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  OutBack,  // overshoots past the end (about 10%) before settling
};

// The ease every tween gets unless told otherwise.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased value of `t`: exactly 0 at t <= 0 and exactly 1 at t >= 1 (NaN counts as 0).
float Evaluate(Ease ease, float t);

// Readable name of an ease ("OutQuad"), for logs and test output.
const char* EaseName(Ease ease);

}  // namespace engine
