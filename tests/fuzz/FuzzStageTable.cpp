// libFuzzer target: arbitrary bytes as the stage table file. Reading must never crash or throw, and
// rows that were read must be written and read back to the same rows in the same order.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/JsonText.h"
#include "game/data/StageTableJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const std::optional<std::vector<StageDataInfo>> rows = StageTableJson::Read(text, error);
  if (!rows) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const std::string written = StageTableJson::Write(*rows);
  if (written.size() > Orvane::JsonText::kMaxBytes) return 0;  // indentation grew it past what is read
  std::string againError;
  const std::optional<std::vector<StageDataInfo>> again = StageTableJson::Read(written, againError);
  if (!again || *again != *rows) std::abort();
  return 0;
}
