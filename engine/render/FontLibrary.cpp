#include "engine/render/FontLibrary.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/render/Utf8.h"

namespace engine {

const std::vector<std::filesystem::path>& DefaultFontCandidates() {
  static const std::vector<std::filesystem::path> candidates{
      "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
      "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
      "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
      "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
  };
  return candidates;
}

std::optional<std::filesystem::path> FindFontFile(const std::vector<std::filesystem::path>& candidates) {
  for (const auto& candidate : candidates) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

FontLibrary::FontLibrary(std::vector<std::filesystem::path> candidates) {
  if (candidates.empty()) candidates = DefaultFontCandidates();
  const std::optional<std::filesystem::path> found = FindFontFile(candidates);
  if (!found) {
    std::string searched;
    for (const auto& candidate : candidates) searched += (searched.empty() ? "" : ", ") + candidate.string();
    Log::Error("FontLibrary: no font file found; searched: {0}", searched);
    return;
  }
  if (TTF_Init() != 0) {
    Log::Error("FontLibrary: SDL_ttf cannot start: {0}", TTF_GetError());
    return;
  }
  m_ttfStarted = true;
  m_file = *found;
  if (!FontAt(32)) m_file.clear();  // a file that SDL_ttf cannot read is as good as none
}

FontLibrary::~FontLibrary() {
  for (auto& [size, font] : m_fonts) TTF_CloseFont(font);
  m_fonts.clear();
  if (m_ttfStarted) TTF_Quit();  // SDL_ttf counts Init/Quit pairs
}

int FontLibrary::PixelSizeFor(float fontSize) {
  if (!std::isfinite(fontSize)) return 1;
  return std::clamp(static_cast<int>(std::lround(fontSize)), 1, 512);
}

TTF_Font* FontLibrary::FontAt(int pixelSize) {
  if (m_file.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, 512);
  if (auto found = m_fonts.find(pixelSize); found != m_fonts.end()) return found->second;
  TTF_Font* font = TTF_OpenFont(m_file.string().c_str(), pixelSize);
  if (!font) {
    Log::Error("FontLibrary: cannot open '{0}' at {1} px: {2}", m_file.string(), pixelSize, TTF_GetError());
    return nullptr;
  }
  m_fonts.emplace(pixelSize, font);
  return font;
}

Vec2 FontLibrary::MeasureLine(const std::string& utf8, int pixelSize) {
  TTF_Font* font = FontAt(pixelSize);
  if (!font) return Vec2(0.0f);
  int width = 0, height = 0;
  if (utf8.empty()) return {0.0f, static_cast<float>(TTF_FontHeight(font))};
  if (TTF_SizeUTF8(font, utf8.c_str(), &width, &height) != 0) return Vec2(0.0f);
  return {static_cast<float>(width), static_cast<float>(height)};
}

float FontLibrary::LineSkip(int pixelSize) {
  TTF_Font* font = FontAt(pixelSize);
  return font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(pixelSize) * 1.2f;
}

std::vector<float> FontLibrary::CaretOffsets(const std::string& utf8, int pixelSize) {
  std::vector<float> offsets{0.0f};
  TTF_Font* font = FontAt(pixelSize);
  float x = 0.0f;
  std::uint32_t previous = 0;
  for (std::size_t index = 0; index < utf8.size();) {
    const std::uint32_t code = NextCodePoint(utf8, index);
    int advance = 0;
    if (font) {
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
