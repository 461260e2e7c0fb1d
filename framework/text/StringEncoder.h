#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/StringEncode.h"

namespace Orvane {

// Converts UTF-8 text to and from the bytes of a StringEncode encoding. Never throws.
class StringEncoder {
 public:
  StringEncoder() = default;

  // `str` (UTF-8) as bytes of `encode`; none for a value outside StringEncode, and none when the
  // text is not valid UTF-8 or holds a character the encoding cannot represent.
  static std::optional<std::vector<std::uint8_t>> ToByteBuffer(std::string_view str, StringEncode encode);

  // `buffer` decoded from `encode` to UTF-8 text; none for a value outside StringEncode, and none
  // when the bytes are not valid in that encoding.
  static std::optional<std::string> ToString(std::span<const std::uint8_t> buffer, StringEncode encode);
};

}  // namespace Orvane
