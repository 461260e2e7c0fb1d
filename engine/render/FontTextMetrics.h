#pragma once

#include "engine/render/FontLibrary.h"
#include "engine/render/TextMetrics.h"

namespace engine {

// Text measured with the real font of one style, as the renderer rasterises it: at the whole
// pixel size nearest the font size, scaled back to the size asked for. Falls back to the estimate
// when the library has no font.
class FontTextMetrics final : public TextMetrics {
 public:
  explicit FontTextMetrics(FontLibrary& fonts, FontStyle style = FontStyle::Ui) : m_fonts(fonts), m_style(style) {}

  Vec2 MeasureLine(std::string_view utf8, float fontSize) const override;
  std::vector<float> CaretOffsets(std::string_view utf8, float fontSize) const override;
  float LineHeight(float fontSize) const override;

 private:
  FontLibrary& m_fonts;
  FontStyle m_style;
};

}  // namespace engine
