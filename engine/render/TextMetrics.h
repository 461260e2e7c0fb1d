#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

namespace engine {

// Measures UTF-8 text as the renderer will draw it, so that layout and hit tests (links in rich
// text) agree with the picture. Headless runs use an estimate with the same interface.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Width and height in pixels of one line of text at a font size in pixels.
  virtual Vec2 MeasureLine(std::string_view utf8, float fontSize) const = 0;
  // Horizontal pixel offset of the start of each code point of the line, plus the end offset
  // (size = number of code points + 1).
  virtual std::vector<float> CaretOffsets(std::string_view utf8, float fontSize) const = 0;
  // The line height in pixels for a font size.
  virtual float LineHeight(float fontSize) const { return fontSize * 1.2f; }

  // The metrics in use for a style: the renderer's font when one is loaded, else a fixed-width
  // estimate.
  static const TextMetrics& Current(FontStyle style = FontStyle::Ui);
  // Sets the UI metrics, and the display ones (the UI ones when null).
  static void SetCurrent(const TextMetrics* metrics, const TextMetrics* display = nullptr);
  // The fixed-width estimate used when no font is loaded (Latin half an em, CJK a full em).
  static const TextMetrics& Estimate();
};

}  // namespace engine
