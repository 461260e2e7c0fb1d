#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;
constexpr float kPi = std::numbers::pi_v<float>;
// Standard overshoot of the "back" curve (about 10% past the end).
constexpr float kBackOvershoot = 1.70158f;

float Cube(float x) { return x * x * x; }

float InOutQuad(float t) {
  if (t < 0.5f) return 2.0f * t * t;
  const float u = -2.0f * t + 2.0f;
  return 1.0f - u * u * 0.5f;
}

float InOutCubic(float t) {
  if (t < 0.5f) return 4.0f * Cube(t);
  return 1.0f - Cube(-2.0f * t + 2.0f) * 0.5f;
}

float OutBack(float t) {
  const float u = t - 1.0f;
  return 1.0f + (kBackOvershoot + 1.0f) * Cube(u) + kBackOvershoot * u * u;
}

// The curves for t strictly inside (0, 1); the end points are pinned by Evaluate.
float EvaluateInside(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return InOutQuad(t);
    case Ease::InCubic:
      return Cube(t);
    case Ease::OutCubic:
      return 1.0f - Cube(1.0f - t);
    case Ease::InOutCubic:
      return InOutCubic(t);
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(t * kPi));
    case Ease::OutBack:
      return OutBack(t);
  }
  return t;  // an out-of-range enum value (bad data) eases linearly
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Pinning the ends keeps tweens from landing a rounding error away from their targets.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return EvaluateInside(ease, t);
}

const char* EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "Linear";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::OutBack:
      return "OutBack";
  }
  return "Unknown";
}

}  // namespace engine
