/*
 * Compares two RGBA pictures pixel by pixel and counts those whose colour moved by more than the
 * threshold. Sizes are checked before the single pass that gathers the counts and, on request,
 * paints the marked picture.
 */
#include "engine/render/ImageDifference.h"

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

// Alpha is left out. Colours (10, 20, 30) and (12, 15, 30) give 5, the largest single change, not
// the sum.
int LargestChannelDifference(const std::uint8_t* a, const std::uint8_t* b) {
  int largest = 0;
  for (int channel = 0; channel < 3; ++channel) largest = std::max(largest, std::abs(int(a[channel]) - int(b[channel])));
  return largest;
}

void Mark(std::uint8_t* out, const std::uint8_t* expected, bool differs) {
  if (differs) {
    out[0] = 255;
    out[1] = out[2] = 0;
  } else {
    // A quarter of the brightness, 200 becoming 50, lets the red pixels stand out.
    for (int channel = 0; channel < 3; ++channel) out[channel] = static_cast<std::uint8_t>(expected[channel] / 4);
  }
  out[3] = 255;
}

}  // namespace

std::optional<ImageDifference> CompareImages(const Bitmap& actual, const Bitmap& expected, int threshold,
                                             Bitmap* marked) {
  if (actual.width != expected.width || actual.height != expected.height) return std::nullopt;
  ImageDifference result;
  result.total = static_cast<std::size_t>(actual.width) * static_cast<std::size_t>(actual.height);
  if (actual.pixels.size() < result.total * 4 || expected.pixels.size() < result.total * 4) return std::nullopt;
  // Allocated after the checks, so a refused comparison leaves the caller's picture untouched.
  if (marked) *marked = Bitmap{expected.width, expected.height, std::vector<std::uint8_t>(result.total * 4)};
  for (std::size_t i = 0; i < result.total; ++i) {
    const int difference = LargestChannelDifference(&actual.pixels[i * 4], &expected.pixels[i * 4]);
    result.largest = std::max(result.largest, difference);
    // A difference equal to the threshold still passes.
    const bool differs = difference > threshold;
    if (differs) ++result.differing;
    if (marked) Mark(&marked->pixels[i * 4], &expected.pixels[i * 4], differs);
  }
  return result;
}

}  // namespace engine
