/*
 * Checks text measuring against the rules that layout depends on, for both the built-in estimate
 * and a real font. One shared helper holds the rules and runs on either implementation. Tests that
 * need a font skip themselves when the machine has none, while the fallback test forces that case
 * with paths that do not exist.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Log.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FontTextMetrics.h"
#include "engine/render/TextMetrics.h"

namespace {

using engine::TextMetrics;

// Checks what layout relies on: longer text and bigger sizes never measure smaller, and caret
// offsets run from 0 to the line's width, one per code point.
void ExpectMonotonic(const TextMetrics& metrics) {
  // Starts below zero so that the first digit is held to the same strict comparison as the rest.
  float previous = -1.0f;
  std::string text;
  for (char digit : std::string("1234567890")) {
    text += digit;
    const float width = metrics.MeasureLine(text, 40.0f).x;
    EXPECT_GT(width, previous) << "\"" << text << "\"";
    previous = width;
  }
  previous = 0.0f;
  float previousHeight = 0.0f;
  for (float size : {8.0f, 12.0f, 20.0f, 32.0f, 47.5f, 64.0f, 100.0f}) {
    const engine::Vec2 measured = metrics.MeasureLine("Score 120", size);
    EXPECT_GT(measured.x, previous) << size;
    EXPECT_GT(measured.y, previousHeight) << size;
    EXPECT_GT(metrics.LineHeight(size), size * 0.9f);
    previous = measured.x;
    previousHeight = measured.y;
  }
  for (const char* line : {"Hello", "+5", "こんにちは世界", "mix 日本 text"}) {
    const std::vector<float> offsets = metrics.CaretOffsets(line, 32.0f);
    ASSERT_FALSE(offsets.empty());
    EXPECT_EQ(offsets.front(), 0.0f);
    for (std::size_t i = 1; i < offsets.size(); ++i) EXPECT_GT(offsets[i], offsets[i - 1]) << line << " at " << i;
    // The last caret offset and the measured width may differ slightly, by up to 15% of the font
    // size, which is 4.8 at size 32.
    EXPECT_NEAR(offsets.back(), metrics.MeasureLine(line, 32.0f).x, 32.0f * 0.15f) << line;
  }
  // Five characters have six caret positions, counting both ends. Counting UTF-8 bytes would give
  // 16, as each of these characters takes three.
  EXPECT_EQ(metrics.CaretOffsets("こんにちは", 32.0f).size(), 6u);
  EXPECT_EQ(metrics.MeasureLine("", 32.0f).x, 0.0f);
}

TEST(TextMetricsTest, EstimateIsMonotonic) { ExpectMonotonic(TextMetrics::Estimate()); }

TEST(TextMetricsTest, RealFontIsMonotonicAndWiderForJapanese) {
  engine::FontLibrary fonts;
  if (!fonts.IsLoaded()) GTEST_SKIP() << "no font file on this machine";
  engine::FontTextMetrics metrics(fonts);
  ExpectMonotonic(metrics);
  // A CJK glyph takes about a full em; a digit about half of one.
  EXPECT_GT(metrics.MeasureLine("日本", 40.0f).x, metrics.MeasureLine("12", 40.0f).x);
}

TEST(TextMetricsTest, FractionalSizesScaleFromTheRasterisedSize) {
  engine::FontLibrary fonts;
  if (!fonts.IsLoaded()) GTEST_SKIP() << "no font file on this machine";
  engine::FontTextMetrics metrics(fonts);
  const float whole = metrics.MeasureLine("250", 40.0f).x;
  // Size 40.4 uses the glyphs rasterised at 40 and scales their width by 40.4 / 40, or 1.01, so
  // text grows smoothly between whole pixel sizes.
  EXPECT_NEAR(metrics.MeasureLine("250", 40.4f).x, whole * 40.4f / 40.0f, 1e-3f);
  EXPECT_EQ(engine::FontLibrary::PixelSizeFor(40.4f), 40);
  // Pixel sizes are clamped to the range 1 to 512, so negative or huge requests still give a
  // usable size.
  EXPECT_EQ(engine::FontLibrary::PixelSizeFor(-3.0f), 1);
  EXPECT_EQ(engine::FontLibrary::PixelSizeFor(1e9f), 512);
}

TEST(TextMetricsTest, MissingFontNamesEverySearchedPathAndFallsBackToTheEstimate) {
  // Must be created before the font library, whose constructor does the searching and logs the
  // paths.
  engine::LogRecorder log;
  engine::FontLibrary fonts({"/nonexistent/a.ttf", "/nonexistent/b.otf"});
  EXPECT_FALSE(fonts.IsLoaded());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/nonexistent/a.ttf"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/nonexistent/b.otf"));
  engine::FontTextMetrics metrics(fonts);
  // Exact equality shows that the estimate itself is used when no font is loaded.
  EXPECT_EQ(metrics.MeasureLine("abc", 20.0f), TextMetrics::Estimate().MeasureLine("abc", 20.0f));
  EXPECT_EQ(fonts.FontAt(20), nullptr);
}

}  // namespace
