/*
 * Decodes UTF-8 one code point at a time and cuts text into lines.
 */
#include "engine/render/Utf8.h"

namespace engine {

// The index must be below text.size(), and it moves at least one byte per call, so a loop over the
// text ends.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& index) {
  const auto byte = static_cast<unsigned char>(text[index]);
  const int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 1;
  if (length == 1 || index + length > text.size()) {
    ++index;
    return byte;
  }
  // The shift strips the length bits from the lead byte: for C3 A9 the mask is 0x1F, leaving 3,
  // and (3 << 6) | 0x29 gives 0xE9.
  std::uint32_t code = byte & (0x7Fu >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[index + i]);
    if ((next & 0xC0) != 0x80) {  // truncated sequence: take the lead byte alone
      ++index;
      return byte;
    }
    code = (code << 6) | (next & 0x3F);
  }
  index += length;
  return code;
}

// There is one more line than there are '\n': empty text gives one empty line, and "a\n" gives "a"
// and "".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace engine
