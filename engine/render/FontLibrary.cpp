/*
 * Finds, opens and measures fonts for the two text styles. The constructor reduces each chain to
 * files that exist, and an empty UI chain is what marks the library as not loaded. A request for a
 * line goes through a per-style memory of earlier choices, then a glyph count over the chain on a
 * miss, and ends in a cache of opened fonts. Measuring and caret placement use that same choice of
 * face, so they agree on the font.
 */
#include "engine/render/FontLibrary.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

std::size_t StyleIndex(FontStyle style) { return style == FontStyle::Display ? 1 : 0; }

constexpr std::size_t kRememberedLines = 4096;

std::vector<std::filesystem::path> ExistingFiles(const std::vector<std::filesystem::path>& candidates) {
  std::vector<std::filesystem::path> found;
  for (const auto& candidate : candidates) {
    // With an error code the check does not throw on a path that cannot be examined; the file just
    // counts as missing.
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) found.push_back(candidate);
  }
  return found;
}

}  // namespace

std::optional<std::filesystem::path> FindFontFile(const std::vector<std::filesystem::path>& candidates) {
  std::vector<std::filesystem::path> found = ExistingFiles(candidates);
  if (found.empty()) return std::nullopt;
  return found.front();
}

FontLibrary::FontLibrary(const FontTable& table) {
  std::vector<std::filesystem::path> ui = ExistingFiles(table.ui);
  if (ui.empty()) {
    std::string searched;
    for (const auto& candidate : table.ui) searched += (searched.empty() ? "" : ", ") + candidate.string();
    Log::Error("FontLibrary: no font file found; searched: {0}", searched);
    return;
  }
  if (TTF_Init() != 0) {
    Log::Error("FontLibrary: SDL_ttf cannot start: {0}", TTF_GetError());
    return;
  }
  // Set before the trial opening below, so the destructor still balances TTF_Init when the chains
  // are emptied again.
  m_ttfStarted = true;
  std::vector<std::filesystem::path> display = ExistingFiles(table.display);
  m_chains[0] = std::move(ui);
  m_chains[1] = display.empty() ? m_chains[0] : std::move(display);
  if (!FontAt(32)) m_chains = {};  // a file that SDL_ttf cannot read is as good as none
}

FontLibrary::~FontLibrary() {
  // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  for (auto& [key, font] : m_fonts) TTF_CloseFont(font);
  m_fonts.clear();
  if (m_ttfStarted) TTF_Quit();  // SDL_ttf counts Init/Quit pairs
}

const std::filesystem::path& FontLibrary::File() const {
  static const std::filesystem::path none;
  return m_chains[0].empty() ? none : m_chains[0].front();
}

const std::vector<std::filesystem::path>& FontLibrary::Chain(FontStyle style) const {
  return m_chains[StyleIndex(style)];
}

int FontLibrary::PixelSizeFor(float fontSize) {
  if (!std::isfinite(fontSize)) return 1;
  // Rounds first, then clamps: 17.5 gives 18, 0.2 rounds to 0 and becomes 1, and 700 becomes 512.
  return std::clamp(static_cast<int>(std::lround(fontSize)), 1, 512);
}

TTF_Font* FontLibrary::FaceAt(FontStyle style, std::size_t index, int pixelSize) {
  const std::vector<std::filesystem::path>& chain = Chain(style);
  if (index >= chain.size()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  const std::string file = chain[index].string();
  // Keyed by file rather than style, so a file that stands in both chains is opened once per size.
  // The library owns the stored fonts; callers must not close them.
  const auto key = std::make_tuple(file, pixelSize);
  if (auto found = m_fonts.find(key); found != m_fonts.end()) return found->second;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) {
    Log::Error("FontLibrary: cannot open '{0}' at {1} px: {2}", file, pixelSize, TTF_GetError());
    return nullptr;
  }
  m_fonts.emplace(key, font);
  return font;
}

std::size_t FontLibrary::FaceIndexFor(FontStyle style, std::string_view utf8, int pixelSize) {
  auto& known = m_faceOfLine[StyleIndex(style)];
  const std::string line(utf8);
  if (auto found = known.find(line); found != known.end()) return found->second;
  // The whole memory is dropped when a 4097th distinct line arrives; forgotten lines are simply
  // chosen again.
  if (known.size() >= kRememberedLines) known.clear();
  const std::size_t index = ChooseFace(style, utf8, pixelSize);
  known.emplace(line, index);
  return index;
}

std::size_t FontLibrary::ChooseFace(FontStyle style, std::string_view utf8, int pixelSize) {
  std::vector<std::uint32_t> codes;
  for (std::size_t index = 0; index < utf8.size();) {
    const std::uint32_t code = NextCodePoint(utf8, index);
    // Repeated characters stay in the list, so a glyph used three times weighs three times in the
    // count below.
    if (code > 0x20) codes.push_back(code);  // spaces and controls need no glyph of their own
  }
  std::size_t best = 0;
  std::size_t bestCount = 0;
  for (std::size_t index = 0; index < Chain(style).size(); ++index) {
    TTF_Font* face = FaceAt(style, index, pixelSize);
    if (!face) continue;
    const auto provided = static_cast<std::size_t>(std::count_if(
        codes.begin(), codes.end(), [face](std::uint32_t code) { return TTF_GlyphIsProvided32(face, code) != 0; }));
    // A line without visible characters has 0 of 0 glyphs to find, so it takes the first face that
    // opens.
    if (provided == codes.size()) return index;
    // Strictly greater, so a tie keeps the earlier face: with 3, 4 and 4 of 5 glyphs provided, the
    // second face wins. If no face has any, index 0 stands.
    if (provided > bestCount) {
      best = index;
      bestCount = provided;
    }
  }
  return best;
}

TTF_Font* FontLibrary::FaceFor(FontStyle style, std::string_view utf8, int pixelSize) {
  if (!IsLoaded()) return nullptr;
  return FaceAt(style, FaceIndexFor(style, utf8, pixelSize), pixelSize);
}

const std::filesystem::path* FontLibrary::FileFor(FontStyle style, std::string_view utf8, int pixelSize) {
  if (!IsLoaded()) return nullptr;
  // A loaded library has no empty chain, so the index is always valid. The pointer refers into the
  // library's own chain and must not outlive it.
  return &Chain(style)[FaceIndexFor(style, utf8, pixelSize)];
}

Vec2 FontLibrary::MeasureLine(const std::string& utf8, int pixelSize, FontStyle style) {
  TTF_Font* font = FaceFor(style, utf8, pixelSize);
  if (!font) return Vec2(0.0f);
  int width = 0, height = 0;
  // An empty line has no width but keeps the font's height, so it still takes up room in a layout.
  if (utf8.empty()) return {0.0f, static_cast<float>(TTF_FontHeight(font))};
  if (TTF_SizeUTF8(font, utf8.c_str(), &width, &height) != 0) return Vec2(0.0f);
  return {static_cast<float>(width), static_cast<float>(height)};
}

float FontLibrary::LineSkip(int pixelSize, FontStyle style) {
  TTF_Font* font = FaceAt(style, 0, pixelSize);
  // Without a font the spacing is estimated from the size: 20 pixels gives 24.
  return font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(pixelSize) * 1.2f;
}

std::vector<float> FontLibrary::CaretOffsets(const std::string& utf8, int pixelSize, FontStyle style) {
  std::vector<float> offsets{0.0f};
  TTF_Font* font = FaceFor(style, utf8, pixelSize);
  float x = 0.0f;
  std::uint32_t previous = 0;
  for (std::size_t index = 0; index < utf8.size();) {
    const std::uint32_t code = NextCodePoint(utf8, index);
    int advance = 0;
    if (font) {
      // Kerning belongs to the pair, so it is added before the second glyph's advance: for "AV"
      // the offsets are 0, A's advance, then that plus the kerning and V's advance. Without a font
      // every offset is 0, but there is still one more than there are code points.
      if (previous != 0) x += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, previous, code));
      if (TTF_GlyphMetrics32(font, code, nullptr, nullptr, nullptr, nullptr, &advance) != 0) advance = 0;
    }
    x += static_cast<float>(advance);
    offsets.push_back(x);
    previous = code;
  }
  return offsets;
}

}  // namespace engine
