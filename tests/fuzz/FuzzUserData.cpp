// libFuzzer target: arbitrary bytes as the user-data file. Reading must never crash or throw, and a
// record that was read must be written and read back to the same record with no field problems.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/JsonText.h"
#include "game/data/UserDataJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  std::string error;
  const std::optional<UserDataInfo> record = UserDataJson::Read(text, problems, error);
  if (!record) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const std::string written = UserDataJson::Write(*record);
  if (written.size() > Orvane::JsonText::kMaxBytes) return 0;  // indentation grew it past what is read
  std::vector<std::string> againProblems;
  std::string againError;
  const std::optional<UserDataInfo> again = UserDataJson::Read(written, againProblems, againError);
  if (!again || !againProblems.empty()) std::abort();
  // Strings are written with invalid UTF-8 replaced, but read text is always valid, so nothing changes.
  if (!(*again == *record)) std::abort();
  return 0;
}
