/*
 * Runs FogDetailFor over a table of boxes and fogs, seen from the origin, and checks which detail
 * it picks: none, per vertex or per pixel. A box is written as centre and half-size, a fog as
 * start distance, end distance and a third value that turns it off at 0.
 */
#include <gtest/gtest.h>

#include "engine/render/FogPrecision.h"

namespace {

using engine::Bounds;
using engine::FogDetail;
using engine::FogDetailFor;
using engine::Vec3;

// The game's fog: from 70 to 240 units, seen from the origin.
const Vec3 kFog{70.0f, 240.0f, 1.0f};

TEST(FogPrecisionTest, OnlyLongMeshesReachingIntoTheFogNeedPixels) {
  constexpr FogDetail kNone = FogDetail::None, kVertex = FogDetail::PerVertex, kPixel = FogDetail::PerPixel;
  struct Case {
    const char* what;
    Bounds bounds;
    Vec3 fog;
    FogDetail detail;
  };
  const Case cases[] = {
      {"a block inside the fog", {{0, 0, 150}, {1, 1, 1}}, kFog, kVertex},
      {"a track tile where the fog begins", {{0, -0.25f, 70}, {5, 0.25f, 5}}, kFog, kVertex},
      {"a rail running from the eye into the fog", {{5, 0.2f, 120}, {0.15f, 0.2f, 120}}, kFog, kPixel},
      {"a ground field the eye stands over", {{0, -0.6f, 150}, {700, 0.5f, 700}}, kFog, kPixel},
      {"a long mesh wholly before the fog", {{0, 0, 30}, {0.2f, 0.2f, 20}}, kFog, kNone},
      {"a long mesh wholly beyond the fog", {{0, 0, 600}, {0.2f, 0.2f, 200}}, kFog, kVertex},
      {"a long mesh without fog", {{0, 0, 120}, {0.2f, 0.2f, 120}}, Vec3(70, 240, 0), kNone},
      {"a block in a fog that steps at one distance", {{0, 0, 100}, {1, 1, 1}}, Vec3(100, 100, 1), kPixel},
      {"a block in a fog from the eye", {{0, 0, 5}, {1, 1, 1}}, Vec3(0, 50, 1), kPixel},
  };
  // The rail spans z 0 to 240 and so crosses the fog's start at 70, which asks for pixels; the
  // block at 150 spans only 149 to 151, and vertices are enough.
  for (const Case& c : cases) EXPECT_EQ(FogDetailFor(c.bounds, Vec3(0.0f), c.fog), c.detail) << c.what;
}

}  // namespace
