/*
 * Checks how a coarser mesh is chosen for round shapes that look small. The code under test works
 * in three steps: bounds and view give a radius in pixels, the radius gives a segment count, and
 * the count selects a shared mesh. The tests cover the steps separately, using a view with round
 * numbers so that the expected pixel sizes can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/render/BuiltinMeshes.h"
#include "engine/render/RoundMeshDetail.h"

namespace {

using engine::Bounds;
using engine::FrameView;
using engine::Vec3;
namespace detail = engine::round_mesh_detail;

// The largest gap between a circle and a regular polygon inscribed in it, found at the middle of
// an edge. With 8 segments and a radius of 2 pixels it is 2 * (1 - cos(22.5°)), about 0.15 pixels.
float OutlineError(int segments, float radiusPixels) {
  return radiusPixels * (1.0f - std::cos(glm::pi<float>() / static_cast<float>(segments)));
}

// A camera at the origin looking down +z, where one unit at depth 1 covers 1,000 pixels.
FrameView LookingDownZ() {
  FrameView frame;
  frame.pixelsPerUnitAtUnitDepth = 1000.0f;
  return frame;
}

TEST(RoundMeshDetailTest, TheFewestSegmentsThatKeepTheOutlineWithinTheLimit) {
  int previous = 0;
  for (float radius = 0.25f; radius < 400.0f; radius *= 1.1f) {
    const int segments = detail::SegmentsFor(radius);
    EXPECT_GE(segments, previous) << "fewer segments for a larger circle at " << radius;
    previous = segments;
    // The full mesh is exempt because there is nothing finer to switch to, so its error may pass
    // the limit on very large circles.
    if (segments < engine::kRoundMeshSegments) {
      EXPECT_LE(OutlineError(segments, radius), detail::kMaxOutlineErrorPixels) << radius;
    }
    if (segments > 8) {
      // The next step down in the series 8, 12, 16; a count above 16 is compared with 16. The
      // coarser step must break the limit, which proves the chosen count is the smallest that
      // fits.
      const int coarser = segments == 12 ? 8 : segments == 16 ? 12 : 16;
      EXPECT_GT(OutlineError(coarser, radius), detail::kMaxOutlineErrorPixels)
          << radius << " could use " << coarser;
    }
  }
  EXPECT_EQ(detail::SegmentsFor(2.0f), 8);
  EXPECT_EQ(detail::SegmentsFor(1000.0f), engine::kRoundMeshSegments);
}

TEST(RoundMeshDetailTest, ScreenRadiusIsTakenAtTheNearestDepth) {
  const FrameView frame = LookingDownZ();
  // Radius 0.5 whose near side is 9.5 ahead: 0.5 * 1000 / 9.5 pixels.
  EXPECT_NEAR(detail::ScreenRadiusPixels(Bounds{{0, 0, 10}, {0.5f, 0.5f, 0.5f}}, frame), 500.0f / 9.5f,
              1e-3f);
  // A shape the eye stands in, or behind the eye, counts as huge.
  EXPECT_GT(detail::ScreenRadiusPixels(Bounds{{0, 0, 0.2f}, {0.5f, 0.5f, 0.5f}}, frame), 1e6f);
  EXPECT_GT(detail::ScreenRadiusPixels(Bounds{{0, 0, -5}, {0.5f, 0.5f, 0.5f}}, frame), 1e6f);
  FrameView ortho = frame;
  ortho.orthographic = true;
  ortho.pixelsPerUnitAtUnitDepth = 20.0f;
  // An orthographic view ignores depth, so the distance of 500 has no effect. The largest extent
  // counts: 2 * 20 gives 40 pixels, where 0.5 would give 10.
  EXPECT_NEAR(detail::ScreenRadiusPixels(Bounds{{0, 0, 500}, {0.5f, 2.0f, 0.5f}}, ortho), 40.0f, 1e-3f);
}

TEST(RoundMeshDetailTest, OnlySharedRoundShapesAreSwappedAndOnlyWhenSmallOnScreen) {
  const FrameView frame = LookingDownZ();
  const Bounds nearby{{0, 0, 5}, {0.5f, 0.5f, 0.5f}};     // about 110 px across its radius
  const Bounds faraway{{0, 0, 400}, {0.5f, 0.5f, 0.5f}};  // about 1.25 px
  for (const char* name : {"Sphere", "Capsule", "Cylinder"}) {
    SCOPED_TRACE(name);
    const auto full = engine::BuiltinMesh(name);
    // Compares pointers: a nearby shape must come back as the very same mesh.
    EXPECT_EQ(detail::MeshToDraw(full, nearby, frame), full);
    const auto coarse = detail::MeshToDraw(full, faraway, frame);
    ASSERT_NE(coarse, nullptr);
    EXPECT_EQ(coarse, engine::SharedRoundMesh(name, 8));
    EXPECT_EQ(coarse->Name(), full->Name());
    EXPECT_LT(coarse->Triangles().size() * 2, full->Triangles().size());
    // A copy may be edited by its owner, so it is drawn as it is.
    const std::shared_ptr<const engine::Mesh> copy = engine::MakeBuiltinMesh(name);
    EXPECT_EQ(detail::MeshToDraw(copy, faraway, frame), copy);
  }
  const auto cube = engine::BuiltinMesh("Cube");
  // A cube is shared too but not round, so it stays the same at any distance.
  EXPECT_EQ(detail::MeshToDraw(cube, faraway, frame), cube);
}

}  // namespace
