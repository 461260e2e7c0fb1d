// The font table's chains: each line is set in the first face that has all its glyphs, so
// Japanese and symbols never go missing behind a Latin face.
#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <string>

#include "engine/render/FontLibrary.h"
#include "engine/render/Utf8.h"

namespace {

// Whether the face a line is set in has every glyph of it.
bool HasEveryGlyph(engine::FontLibrary& fonts, engine::FontStyle style, const std::string& line) {
  TTF_Font* face = fonts.FaceFor(style, line, 32);
  if (!face) return false;
  for (std::size_t index = 0; index < line.size();) {
    const std::uint32_t code = engine::NextCodePoint(line, index);
    if (code > 0x20 && !TTF_GlyphIsProvided32(face, code)) return false;
  }
  return true;
}

}  // namespace

TEST(FontLibraryTest, EveryLineIsSetInAFaceOfItsChainThatHasAllItsGlyphs) {
  engine::FontLibrary fonts;
  if (!fonts.IsLoaded()) GTEST_SKIP() << "no font file on this machine";
  for (const engine::FontStyle style : {engine::FontStyle::Ui, engine::FontStyle::Display}) {
    for (const std::string line : {"Squad Power 1234567890", "設定", "サウンド ON", "≡", "◀ SWIPE ▶", "●"}) {
      EXPECT_TRUE(HasEveryGlyph(fonts, style, line)) << line;
    }
  }
}

TEST(FontLibraryTest, LatinTextKeepsTheFirstFaceOfItsStyleAndJapaneseFallsBack) {
  const std::filesystem::path ui = "/usr/share/fonts/truetype/lato/Lato-Bold.ttf";
  const std::filesystem::path display = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";
  const std::filesystem::path japanese = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
  if (!engine::FindFontFile({ui}) || !engine::FindFontFile({display}) || !engine::FindFontFile({japanese}))
    GTEST_SKIP() << "the packaged fonts are not installed (scripts/setup.sh)";
  engine::FontLibrary fonts(engine::FontTable{{ui, japanese}, {display, japanese}});
  EXPECT_EQ(*fonts.FileFor(engine::FontStyle::Ui, "Sound", 32), ui);
  EXPECT_EQ(*fonts.FileFor(engine::FontStyle::Display, "5000", 32), display);
  EXPECT_EQ(*fonts.FileFor(engine::FontStyle::Ui, "サウンド", 32), japanese);
  EXPECT_EQ(*fonts.FileFor(engine::FontStyle::Display, "Sound 設定", 32), japanese) << "one face per line";
  // The two styles measure differently: the display face is its own.
  EXPECT_NE(fonts.MeasureLine("5000", 40, engine::FontStyle::Ui).x,
            fonts.MeasureLine("5000", 40, engine::FontStyle::Display).x);
}

TEST(FontLibraryTest, AMissingDisplayChainFallsBackToTheUiOne) {
  const std::filesystem::path japanese = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
  if (!engine::FindFontFile({japanese})) GTEST_SKIP() << "no IPA font";
  engine::FontLibrary fonts(engine::FontTable{{japanese}, {"/nonexistent/display.otf"}});
  ASSERT_TRUE(fonts.IsLoaded());
  EXPECT_EQ(*fonts.FileFor(engine::FontStyle::Display, "5000", 32), japanese);
}
