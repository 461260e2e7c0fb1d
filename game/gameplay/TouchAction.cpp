#include "game/gameplay/TouchAction.h"

#include <cmath>

#include "engine/input/TouchInput.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/input/InputUtility.h"

using Orvane::InputUtility;
using Orvane::TouchInfo;

namespace {
constexpr float kReferenceScreenWidth = 1080.0f;  // the width swipeThreshold is authored for

// swipeThreshold is authored for a 1080-pixel-wide screen: the same finger travel counts as a
// swipe on a smaller window or a denser phone.
float ScreenScale() {
  const engine::TouchInput* input = engine::TouchInput::Current();
  const float width = input ? input->ScreenSize().x : 0.0f;
  return width > 0.0f ? width / kReferenceScreenWidth : 1.0f;
}
}  // namespace

SwipeType TouchAction::GetSwipeType() {
  switch (InputUtility::GetTouchPhase(0)) {
    case TouchInfo::Ended:
      touchPosition = engine::Vec2(0.0f);
      return SwipeType::None;
    case TouchInfo::Moved: {
      const engine::Vec2 current = InputUtility::GetTouchPos(0);
      const float distance = touchPosition.x - current.x;
      // A short move keeps the reference, so slow drags add up over the following frames.
      if (std::fabs(distance) <= swipeThreshold * ScreenScale()) return SwipeType::None;
      touchPosition = current;
      return distance < 0.0f ? SwipeType::Right : SwipeType::Left;
    }
    case TouchInfo::Began:
      touchPosition = InputUtility::GetTouchPos(0);
      return SwipeType::None;
    case TouchInfo::None:
      break;
  }
  return SwipeType::None;
}

float TouchAction::GetSwipeDistance() {
  switch (InputUtility::GetTouchPhase(0)) {
    case TouchInfo::Ended:
      touchPosition = engine::Vec2(0.0f);
      return 0.0f;
    case TouchInfo::Moved: {
      const engine::Vec2 current = InputUtility::GetTouchPos(0);
      const float distance = touchPosition.x - current.x;
      touchPosition = current;
      return distance;
    }
    case TouchInfo::Began:
      touchPosition = InputUtility::GetTouchPos(0);
      return 0.0f;
    case TouchInfo::None:
      break;
  }
  return 0.0f;
}

void TouchAction::Describe(engine::ComponentType<TouchAction>& type) {
  type.Field("swipeThreshold", &TouchAction::swipeThreshold);
}
