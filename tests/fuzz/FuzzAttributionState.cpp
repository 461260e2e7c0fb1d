// libFuzzer target: arbitrary bytes as the attribution state file. Reading must never crash or
// throw, a refusal says why, and a state that was read is written and read back the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/AttributionState.h"

using engine::AttributionState;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<AttributionState> state = AttributionState::FromJson(text, error);
  if (!state) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (size > AttributionState::kMaxBytes) std::abort();
  std::string againError;
  const std::optional<AttributionState> again = AttributionState::FromJson(state->ToJson(), againError);
  if (!again || again->forgotten != state->forgotten) std::abort();
  // After forgetting, only the mark is kept: the switch reads back as its default.
  if (!state->forgotten && again->enabled != state->enabled) std::abort();
  return 0;
}
