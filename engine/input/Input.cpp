/*
 * Fetches the current TouchInput anew on each call and keeps nothing in between, so game code gets
 * a usable answer, if only a default one, when none is alive.
 */
#include "engine/input/Input.h"

#include "engine/input/TouchInput.h"

namespace engine {

std::size_t Input::TouchCount() {
  const TouchInput* input = TouchInput::Current();
  return input ? input->Touches().size() : 0;
}

Touch Input::GetTouch(std::size_t index) {
  const TouchInput* input = TouchInput::Current();
  if (!input || index >= input->Touches().size()) return Touch{};
  return input->Touches()[index];
}

Vec2 Input::ScreenSize() {
  const TouchInput* input = TouchInput::Current();
  return input ? input->ScreenSize() : Vec2(1080.0f, 1920.0f);
}

}  // namespace engine
