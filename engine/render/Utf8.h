#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decodes the code point at `index` and moves past it; a malformed byte counts as one character
// (its own value), so that broken text still measures and draws instead of failing.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& index);
// Splits text at '\n' (a trailing "\r" is dropped from each line).
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace engine
