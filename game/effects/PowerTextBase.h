#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/task/Task.h"

// The squad's total power as a number that counts up smoothly when it changes. TextT is the text
// component shown (a UI text or a world text); TextAccess<TextT> reads and writes it. The
// component sits on the text's own scene object and switches that object on and off.
template <class TextT>
struct TextAccess;

// Helpers shared by every power text.
namespace PowerTextFormat {
// `value` rounded to the nearest whole number, halves away from zero, without decimals.
std::string FixedPoint0(float value);
// The whole decimal number `text` holds (spaces around it allowed), or nothing.
std::optional<int> ParseInteger(std::string_view text);
}  // namespace PowerTextFormat

template <class TextT>
class PowerTextBase : public engine::Component {
 public:
  // Play time exactly 0: shows afterPower at once. Otherwise counts up to it over playTime
  // seconds in a frame task on this component (refused while this object is inactive).
  void ChangePowerText(int afterPower, float playTime);
  // The count-up: from the number shown now to afterPower in steps of 0.01 s counted, not
  // measured, each lasting at least 0.01 s and one frame; ends showing afterPower.
  engine::Task _ChangePowerText(int afterPower, float playTime);
  // Activates this component's scene object.
  void On() { Owner().SetActive(true); }
  // Deactivates it, which also ends a count-up in progress where it is.
  void Off() { Owner().SetActive(false); }

 protected:
  engine::Ref<TextT> powerText;

 private:
  // Writes `text` when the text component is there.
  void Show(std::string text);
  // The number shown now; 0, with a warning, when the text holds none.
  int ShownPower();
};

// --- Implementation -------------------------------------------------------------------------

template <class TextT>
void PowerTextBase<TextT>::ChangePowerText(int afterPower, float playTime) {
  if (playTime == 0.0f) {
    Show(std::to_string(afterPower));
    return;
  }
  StartTask(_ChangePowerText(afterPower, playTime));
}

template <class TextT>
engine::Task PowerTextBase<TextT>::_ChangePowerText(int afterPower, float playTime) {
  // Single precision on purpose: 0.01 added five times stays below 0.05, which gives the last
  // intermediate step its place in the count.
  float elapsedTime = 0.0f;
  const int beforePower = ShownPower();
  // Taken in 64 bits so that no pair of powers can overflow the difference.
  const float span = static_cast<float>(static_cast<long long>(afterPower) - beforePower);
  while (elapsedTime < playTime) {
    Show(PowerTextFormat::FixedPoint0(elapsedTime / playTime * span + static_cast<float>(beforePower)));
    elapsedTime += 0.01f;
    co_await engine::WaitSeconds(0.01);
  }
  Show(std::to_string(afterPower));
}

template <class TextT>
void PowerTextBase<TextT>::Show(std::string text) {
  if (TextT* target = powerText.Get()) TextAccess<TextT>::Write(*target, std::move(text));
}

template <class TextT>
int PowerTextBase<TextT>::ShownPower() {
  TextT* target = powerText.Get();
  if (!target) {
    engine::Log::Warning("[PowerText] {0}: powerText is not set; counting from 0", Owner().Path());
    return 0;
  }
  const std::string& shown = TextAccess<TextT>::Read(*target);
  if (std::optional<int> power = PowerTextFormat::ParseInteger(shown)) return *power;
  // The callers always set a number first; a stray text must not stop the count-up.
  engine::Log::Warning("[PowerText] {0}: \"{1}\" is not a whole number; counting from 0", Owner().Path(),
                       shown);
  return 0;
}
