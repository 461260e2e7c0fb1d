// libFuzzer target: arbitrary bytes as an --input script. Parsing must never crash or throw, a
// refusal always names the script, and an accepted script keeps within the step caps.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/InputScript.h"

using engine::InputScript;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<InputScript> script = InputScript::Parse(text, "fuzz.json", error);
  if (!script) {
    if (error.find("fuzz.json") == std::string::npos) std::abort();
    return 0;
  }
  if (size > InputScript::kMaxBytes) std::abort();
  // The caps keep one step from expanding into an absurd amount of work.
  for (const engine::InputStep& step : script->Steps()) {
    if (step.frame > InputScript::kMaxFrame) std::abort();
    if (step.frames < 1 || step.frames > InputScript::kMaxSwipeFrames) std::abort();
  }
  return 0;
}
