/*
 * Supplies text measurements from whichever metrics are installed, or from a built-in estimate
 * that needs no font. The estimate walks the UTF-8 text one code point at a time and adds up
 * advances, and a line's width is simply its last caret offset.
 */
#include "engine/render/TextMetrics.h"

#include <cstdint>

namespace engine {
namespace {

// Decodes one code point; malformed bytes count as one narrow character each.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& index) {
  const auto byte = static_cast<unsigned char>(text[index]);
  int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 1;
  // A sequence cut off by the end of the text is taken as a single byte, so nothing is read past
  // the end.
  if (index + length > text.size()) length = 1;
  // The mask strips the length bits from the lead byte: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
  std::uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
  for (int i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(text[index + i]) & 0x3F);
  index += length;
  return code;
}

// A fixed estimate: Latin glyphs about half an em wide, CJK and other wide glyphs a full em.
class EstimatedMetrics final : public TextMetrics {
 public:
  Vec2 MeasureLine(std::string_view utf8, float fontSize) const override {
    const std::vector<float> offsets = CaretOffsets(utf8, fontSize);
    return {offsets.back(), LineHeight(fontSize)};
  }
  std::vector<float> CaretOffsets(std::string_view utf8, float fontSize) const override {
    // Starts with the caret before the text, so back() is valid even for an empty line.
    std::vector<float> offsets{0.0f};
    float x = 0.0f;
    for (std::size_t i = 0; i < utf8.size();) {
      const std::uint32_t code = NextCodePoint(utf8, i);
      x += (code >= 0x1100 ? 1.0f : 0.55f) * fontSize;
      offsets.push_back(x);
    }
    return offsets;
  }
};

const EstimatedMetrics s_estimate;
// Not owned: installed metrics must outlive their use here.
const TextMetrics* s_current = nullptr;
const TextMetrics* s_currentDisplay = nullptr;

}  // namespace

const TextMetrics& TextMetrics::Current(FontStyle style) {
  if (style == FontStyle::Display && s_currentDisplay) return *s_currentDisplay;
  return s_current ? *s_current : s_estimate;
}

void TextMetrics::SetCurrent(const TextMetrics* metrics, const TextMetrics* display) {
  s_current = metrics;
  // Clearing the main metrics drops the display ones too, so both styles fall back to the
  // estimate.
  s_currentDisplay = metrics ? display : nullptr;
}

const TextMetrics& TextMetrics::Estimate() { return s_estimate; }

}  // namespace engine
