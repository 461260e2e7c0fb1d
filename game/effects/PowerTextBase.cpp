/*
 * Turns a power into display text and display text back into a power, without touching any text
 * component.
 */
#include "game/effects/PowerTextBase.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace PowerTextFormat {

std::string FixedPoint0(float value) {
  const double rounded = std::round(static_cast<double>(value));
  // Out-of-range values cannot come from two int powers; show them rather than convert them.
  if (!std::isfinite(rounded) ||
      std::fabs(rounded) > static_cast<double>(std::numeric_limits<long long>::max())) {
    return std::to_string(rounded);
  }
  // Going through an integer drops the sign of zero: -0.4 rounds to -0.0 and is shown as "0".
  const long long whole = static_cast<long long>(rounded);
  return std::to_string(whole);  // never "-0"
}

std::optional<int> ParseInteger(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // from_chars takes a minus but no plus, so the plus is removed by hand; without this test
    // "+-5" would then read as -5.
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be consumed, which rejects "12a" and "1.5"; a number too large for int is
  // reported through `error`.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace PowerTextFormat
