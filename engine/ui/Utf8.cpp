/*
 * Steps through UTF-8 text by code point, taking each sequence's length from its lead byte.
 */
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// Needs index below the text's size. A sequence cut off by the end counts as one byte.
int LengthAt(std::string_view utf8, std::size_t index) {
  const int length = SequenceLength(static_cast<unsigned char>(utf8[index]));
  return index + length > utf8.size() ? 1 : length;
}

}  // namespace

std::vector<std::size_t> CodePointStarts(std::string_view utf8) {
  std::vector<std::size_t> starts;
  starts.reserve(utf8.size() + 1);
  for (std::size_t i = 0; i < utf8.size(); i += LengthAt(utf8, i)) starts.push_back(i);
  starts.push_back(utf8.size());
  return starts;
}

std::uint32_t CodePointAt(std::string_view utf8, std::size_t index) {
  const int length = LengthAt(utf8, index);
  const auto lead = static_cast<unsigned char>(utf8[index]);
  if (length == 1) return lead;
  // The shifted mask removes the lead's length bits: for C3 A9 it is 0x1F, leaving 3, and (3 << 6)
  // | 0x29 gives 0xE9.
  std::uint32_t code = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(utf8[index + i]) & 0x3F);
  return code;
}

}  // namespace engine
