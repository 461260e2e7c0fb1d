#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct _TTF_Font;

namespace engine {

// The font files the game looks for, in order: a Japanese-capable gothic first (IPA), then
// common Latin fallbacks (DejaVu, Liberation, Noto).
const std::vector<std::filesystem::path>& DefaultFontCandidates();
// The first existing file of `candidates`, or nullopt.
std::optional<std::filesystem::path> FindFontFile(const std::vector<std::filesystem::path>& candidates);

// One TrueType/OpenType face opened through SDL_ttf at each pixel size asked for. Needs no
// display, only SDL_ttf. Main thread only (SDL_ttf is not thread-safe).
class FontLibrary {
 public:
  // Opens the first existing candidate (DefaultFontCandidates() when empty). When none exists,
  // logs an error listing every path searched and IsLoaded() stays false.
  explicit FontLibrary(std::vector<std::filesystem::path> candidates = {});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool IsLoaded() const { return !m_file.empty(); }
  const std::filesystem::path& File() const { return m_file; }

  // The face at a whole pixel size (clamped to 1..512), opened on first use; null when no font
  // is loaded or the size cannot be opened.
  _TTF_Font* FontAt(int pixelSize);
  // The whole pixel size text of a (fractional) size is rasterised at.
  static int PixelSizeFor(float fontSize);

  // Width and height in pixels of a line at a whole pixel size (0 x 0 when no font).
  Vec2 MeasureLine(const std::string& utf8, int pixelSize);
  // Distance between baselines at a whole pixel size.
  float LineSkip(int pixelSize);
  // Advance of each code point of a line including kerning, as caret offsets (count + 1).
  std::vector<float> CaretOffsets(const std::string& utf8, int pixelSize);

 private:
  std::filesystem::path m_file;
  std::map<int, _TTF_Font*> m_fonts;
  bool m_ttfStarted = false;
};

}  // namespace engine
