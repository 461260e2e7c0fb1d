#pragma once

#include <filesystem>
#include <vector>

namespace engine {

// The one place the game's fonts are chosen: for each text style, the font files in fallback
// order. A line is set in the first face of its chain that has every glyph of the line, so the
// chains end in faces with the widest coverage (Japanese, then DejaVu) and no glyph goes missing.
struct FontTable {
  std::vector<std::filesystem::path> ui;       // labels and body text: a readable sans
  std::vector<std::filesystem::path> display;  // the game's numbers and titles: a heavy geometric sans
};

// The packaged table (Debian's fonts-lato, fonts-league-spartan, fonts-ipafont-gothic, and
// common fallbacks when those are missing).
const FontTable& DefaultFontTable();

}  // namespace engine
