/*
 * Measures text by asking the font library at a whole pixel size, then multiplying the answer by
 * the ratio of the asked size to that pixel size. Without a loaded font the three measuring
 * methods hand the call to the estimate instead.
 */
#include "engine/render/FontTextMetrics.h"

#include <string>

namespace engine {
namespace {

// The factor from the rasterised size back to the size asked for.
float ScaleFor(float fontSize) {
  // A size of 12.4 rasterised at 12 gives 12.4 / 12, about 1.033; zero or less gives 0, which
  // avoids the division.
  return fontSize > 0.0f ? fontSize / static_cast<float>(FontLibrary::PixelSizeFor(fontSize)) : 0.0f;
}

}  // namespace

Vec2 FontTextMetrics::MeasureLine(std::string_view utf8, float fontSize) const {
  if (!m_fonts.IsLoaded()) return TextMetrics::Estimate().MeasureLine(utf8, fontSize);
  const Vec2 measured = m_fonts.MeasureLine(std::string(utf8), FontLibrary::PixelSizeFor(fontSize), m_style);
  // The height comes from the line spacing, not measured.y, so it does not depend on the text.
  return {measured.x * ScaleFor(fontSize), LineHeight(fontSize)};
}

std::vector<float> FontTextMetrics::CaretOffsets(std::string_view utf8, float fontSize) const {
  if (!m_fonts.IsLoaded()) return TextMetrics::Estimate().CaretOffsets(utf8, fontSize);
  std::vector<float> offsets = m_fonts.CaretOffsets(std::string(utf8), FontLibrary::PixelSizeFor(fontSize), m_style);
  const float scale = ScaleFor(fontSize);
  for (float& offset : offsets) offset *= scale;
  return offsets;
}

float FontTextMetrics::LineHeight(float fontSize) const {
  if (!m_fonts.IsLoaded()) return TextMetrics::Estimate().LineHeight(fontSize);
  return m_fonts.LineSkip(FontLibrary::PixelSizeFor(fontSize), m_style) * ScaleFor(fontSize);
}

}  // namespace engine
