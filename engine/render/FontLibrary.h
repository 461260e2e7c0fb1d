#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/FontTable.h"

struct _TTF_Font;

namespace engine {

// The first existing file of `candidates`, or nullopt.
std::optional<std::filesystem::path> FindFontFile(const std::vector<std::filesystem::path>& candidates);

// The faces of a font table opened through SDL_ttf at each pixel size asked for. Each text style
// has its chain of faces; a line is set in the first face of the chain that has all its glyphs
// (or, when none has, the one that has most). Needs no display, only SDL_ttf. Main thread only
// (SDL_ttf is not thread-safe).
class FontLibrary {
 public:
  // The default font table.
  FontLibrary() : FontLibrary(DefaultFontTable()) {}
  // One chain for both styles, e.g. a single file.
  explicit FontLibrary(const std::vector<std::filesystem::path>& candidates)
      : FontLibrary(FontTable{candidates, candidates}) {}
  // Opens the existing files of each chain. When the UI chain has none, logs an error listing
  // every path searched and IsLoaded() stays false; a display chain without a file uses the UI one.
  explicit FontLibrary(const FontTable& table);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  bool IsLoaded() const { return !m_chains[0].empty(); }
  // The first face of the UI chain.
  const std::filesystem::path& File() const;
  // The files of a style's chain that exist, in fallback order.
  const std::vector<std::filesystem::path>& Chain(FontStyle style) const;

  // The first UI face at a whole pixel size (clamped to 1..512), opened on first use; null when
  // no font is loaded or the size cannot be opened.
  _TTF_Font* FontAt(int pixelSize) { return FaceAt(FontStyle::Ui, 0, pixelSize); }
  // The face a line is set in, at a whole pixel size.
  _TTF_Font* FaceFor(FontStyle style, std::string_view utf8, int pixelSize);
  // The file of FaceFor's face.
  const std::filesystem::path* FileFor(FontStyle style, std::string_view utf8, int pixelSize);
  // The whole pixel size text of a (fractional) size is rasterised at.
  static int PixelSizeFor(float fontSize);

  // Width and height in pixels of a line at a whole pixel size (0 x 0 when no font).
  Vec2 MeasureLine(const std::string& utf8, int pixelSize, FontStyle style = FontStyle::Ui);
  // Distance between baselines at a whole pixel size (the style's first face).
  float LineSkip(int pixelSize, FontStyle style = FontStyle::Ui);
  // Advance of each code point of a line including kerning, as caret offsets (count + 1).
  std::vector<float> CaretOffsets(const std::string& utf8, int pixelSize, FontStyle style = FontStyle::Ui);

 private:
  _TTF_Font* FaceAt(FontStyle style, std::size_t index, int pixelSize);
  // Index in the style's chain of the face a line is set in (remembered per line).
  std::size_t FaceIndexFor(FontStyle style, std::string_view utf8, int pixelSize);
  // The first face that has every glyph of the line, else the one that has most.
  std::size_t ChooseFace(FontStyle style, std::string_view utf8, int pixelSize);

  std::array<std::vector<std::filesystem::path>, 2> m_chains;
  // Which face of its style's chain a line was set in (glyph coverage is the same at every size);
  // layout asks for the same lines every frame. Emptied when it grows past a bound.
  std::array<std::unordered_map<std::string, std::size_t>, 2> m_faceOfLine;
  std::map<std::tuple<std::string, int>, _TTF_Font*> m_fonts;  // by file and pixel size
  bool m_ttfStarted = false;
};

}  // namespace engine
