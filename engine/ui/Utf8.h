#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Byte offset of the start of each code point of a UTF-8 text, plus the text's size at the end.
// Malformed bytes count as one code point each, as TextMetrics counts them, so that indices into
// caret offsets line up.
std::vector<std::size_t> CodePointStarts(std::string_view utf8);

// The code point starting at byte `index` (malformed bytes give themselves).
std::uint32_t CodePointAt(std::string_view utf8, std::size_t index);

}  // namespace engine
