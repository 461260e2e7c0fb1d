#pragma once

#include <cstdint>

namespace Orvane {

// The byte encodings StringEncoder converts between; values are stable (they appear in data).
enum class StringEncode : std::int32_t {
  ASCII = 0,    // 7-bit ASCII
  UTF8 = 1,     // UTF-8, no byte-order mark written
  Unicode = 2,  // UTF-16 little-endian
  SJis = 3,     // Shift_JIS
  EUC = 4,      // EUC-JP
};

}  // namespace Orvane
