/*
 * Answers questions about the current touches straight from the engine's input, keeping no state.
 * Queries by index go through HasTouch first, which turns a negative index away before it is cast
 * to an unsigned type.
 */
#include "framework/input/InputUtility.h"

#include <cstddef>

#include "engine/input/Input.h"

namespace Orvane {

namespace {

// A negative index is no touch; larger ones are answered by the engine as a cancelled touch.
bool HasTouch(int index) { return index >= 0 && engine::Input::TouchCount() > 0; }

}  // namespace

TouchInfo InputUtility::GetTouchPhase(int _buttonNumber) {
  if (!HasTouch(_buttonNumber)) return TouchInfo::None;
  switch (engine::Input::GetTouch(static_cast<std::size_t>(_buttonNumber)).phase) {
    case engine::TouchPhase::Began:
      return TouchInfo::Began;
    case engine::TouchPhase::Moved:
      return TouchInfo::Moved;
    case engine::TouchPhase::Ended:
      return TouchInfo::Ended;
    // A finger resting still therefore reads the same as no finger; IsAnyTouchOn tells the two
    // apart.
    case engine::TouchPhase::Stationary:
    case engine::TouchPhase::Canceled:
      break;
  }
  return TouchInfo::None;
}

engine::Vec2 InputUtility::GetTouchPos(int buttonNumber) {
  // The fallback (0, 0) is also a real screen point, so the result alone does not show whether a
  // touch exists.
  if (!HasTouch(buttonNumber)) return engine::Vec2(0.0f);
  return engine::Input::GetTouch(static_cast<std::size_t>(buttonNumber)).position;
}

bool InputUtility::IsAnyTouchOn() { return engine::Input::TouchCount() > 0; }

}  // namespace Orvane
