/*
 * Holds the candidate font paths and joins them into one chain per text style. Nothing here checks
 * that a file exists, so a missing font costs only an entry to skip later.
 */
#include "engine/render/FontTable.h"

namespace engine {
namespace {

// Japanese-capable faces, proportional first, then the widest Latin fallbacks.
const std::vector<std::filesystem::path> kWideCoverage{
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
};

// Preferred faces go ahead of the shared fallbacks, and order is priority: one UI face plus nine
// fallbacks makes ten entries, and the display chain has eleven.
std::vector<std::filesystem::path> Chain(std::vector<std::filesystem::path> first) {
  first.insert(first.end(), kWideCoverage.begin(), kWideCoverage.end());
  return first;
}

}  // namespace

const FontTable& DefaultFontTable() {
  static const FontTable table{
      Chain({"/usr/share/fonts/truetype/lato/Lato-Bold.ttf"}),
      Chain({"/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
             "/usr/share/fonts/truetype/lato/Lato-Black.ttf"}),
  };
  return table;
}

}  // namespace engine
