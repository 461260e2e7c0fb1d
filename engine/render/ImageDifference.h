#pragma once

#include <cstddef>
#include <optional>

#include "engine/render/Bitmap.h"

namespace engine {

// How far two pictures of the same size are apart, for comparing renders with stored references:
// a pixel differs when one of its colour channels (red, green, blue; 0..255) moved by more than a
// threshold, which lets anti-aliasing and rounding noise pass while a moved edge or a changed
// colour counts.
struct ImageDifference {
  std::size_t differing = 0;  // pixels over the threshold
  std::size_t total = 0;      // pixels compared
  int largest = 0;            // the largest channel difference seen (0..255)

  // The share of differing pixels, 0..1.
  double Share() const { return total ? static_cast<double>(differing) / static_cast<double>(total) : 0.0; }
};

// Compares `actual` with `expected` at `threshold` (0..255); nothing when their sizes differ.
// With `marked`, also paints a picture of the differences: the expected picture dimmed, differing
// pixels red.
std::optional<ImageDifference> CompareImages(const Bitmap& actual, const Bitmap& expected, int threshold,
                                             Bitmap* marked = nullptr);

}  // namespace engine
