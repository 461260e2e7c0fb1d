// Box against box in the closed-form trigger test: boxes with the same axes take a shortcut of
// the separating-axis test, which must give the general test's answers, slack and edges included.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/ShapeOverlap.h"

namespace {

using engine::Overlap;
using engine::ShapeGeometry;

ShapeGeometry Box(btScalar x, btScalar y, btScalar z) {
  ShapeGeometry box;
  box.kind = ShapeGeometry::Kind::Box;
  box.halfExtents = btVector3(x, y, z);
  return box;
}

struct Case {
  int axis;
  btScalar side;  // +1 or -1
  btScalar gap;   // between the facing surfaces; negative overlaps
  bool touching;
};

// Binary-exact sizes, so that a gap of exactly the slack is exact too.
constexpr btScalar kSlack = 0.0625f;
const ShapeGeometry kA = Box(0.5f, 1.0f, 1.5f);
const ShapeGeometry kB = Box(0.25f, 0.5f, 0.75f);

// The centre offset of B for a case, in A's axes.
btVector3 OffsetOf(const Case& c) {
  btVector3 offset(0.125f, -0.25f, 0.0f);  // off-centre across the other axes, still facing
  offset[c.axis] = c.side * (kA.halfExtents[c.axis] + kB.halfExtents[c.axis] + c.gap);
  return offset;
}

std::string Describe(const Case& c) {
  return "axis " + std::to_string(c.axis) + (c.side > 0 ? " +" : " -") + ", gap " + std::to_string(c.gap);
}

TEST(BoxOverlapTest, BoxesWithTheSameAxesTouchWithinTheSlackOnEveryFace) {
  const btTransform frameA(btQuaternion::getIdentity(), btVector3(3, -2, 7));
  for (int axis = 0; axis < 3; ++axis) {
    for (btScalar side : {1.0f, -1.0f}) {
      for (const Case& c : {Case{axis, side, -0.1f, true}, Case{axis, side, 0.0f, true},
                            Case{axis, side, kSlack, true}, Case{axis, side, 2 * kSlack, false}}) {
        const btTransform frameB(btQuaternion::getIdentity(), frameA.getOrigin() + OffsetOf(c));
        const Overlap expected = c.touching ? Overlap::Touching : Overlap::Apart;
        EXPECT_EQ(engine::TestOverlap(kA, frameA, kB, frameB, kSlack), expected) << Describe(c);
        EXPECT_EQ(engine::TestOverlap(kB, frameB, kA, frameA, kSlack), expected) << Describe(c) << ", swapped";
      }
    }
  }
}

TEST(BoxOverlapTest, AQuarterTurnedBoxReachesAsFarAsItsTurnedExtent) {
  // B's z axis along A's x, B's x along A's -z: its reach is 0.75 along x, 0.25 along z.
  const btTransform frameA(btQuaternion::getIdentity(), btVector3(0, 0, 0));
  const btMatrix3x3 quarterTurn(0, 0, 1, 0, 1, 0, -1, 0, 0);
  const struct {
    btVector3 centre;
    bool touching;
  } cases[] = {
      {btVector3(0.5f + 0.75f + kSlack, 0, 0), true},       {btVector3(0.5f + 0.75f + 2 * kSlack, 0, 0), false},
      {btVector3(-(0.5f + 0.75f + kSlack), 0, 0), true},    {btVector3(0, 0, 1.5f + 0.25f + kSlack), true},
      {btVector3(0, 0, -(1.5f + 0.25f + 2 * kSlack)), false}, {btVector3(0, 1.0f + 0.5f + 2 * kSlack, 0), false},
  };
  for (const auto& c : cases) {
    const btTransform frameB(quarterTurn, c.centre);
    EXPECT_EQ(engine::TestOverlap(kA, frameA, kB, frameB, kSlack), c.touching ? Overlap::Touching : Overlap::Apart)
        << "B at (" << c.centre.x() << ", " << c.centre.y() << ", " << c.centre.z() << ")";
  }
}

TEST(BoxOverlapTest, TurningBothBoxesTogetherChangesNoAnswer) {
  // The same pairs turned as one (the general test) agree with the shortcut, away from the
  // boundary where rounding may decide; a turned partner leaves the shortcut.
  const btQuaternion turn(btVector3(0.3f, 1.0f, 0.2f).normalized(), 0.7f);
  const btTransform frameA(turn, btVector3(1, 2, 3));
  for (int axis = 0; axis < 3; ++axis) {
    for (btScalar side : {1.0f, -1.0f}) {
      for (const Case& c : {Case{axis, side, -0.1f, true}, Case{axis, side, kSlack / 2, true},
                            Case{axis, side, 2 * kSlack, false}}) {
        const btTransform frameB(turn, frameA * OffsetOf(c));
        EXPECT_EQ(engine::TestOverlap(kA, frameA, kB, frameB, kSlack),
                  c.touching ? Overlap::Touching : Overlap::Apart)
            << Describe(c);
      }
    }
  }
  // A small cube turned 45° about z beside a unit cube's +x face: its edge reaches 0.25·√2 along x.
  const btTransform frameB(btQuaternion(btVector3(0, 0, 1), SIMD_PI / 4),
                           btVector3(0.5f + 0.25f * SIMDSQRT12 * 2 + 0.05f, 0, 0));
  const btTransform unturnedA(btQuaternion::getIdentity(), btVector3(0, 0, 0));
  EXPECT_EQ(engine::TestOverlap(Box(0.5f, 0.5f, 0.5f), unturnedA, Box(0.25f, 0.25f, 0.25f), frameB, 0.0f),
            Overlap::Apart);
  const btTransform closer(frameB.getBasis(), btVector3(0.5f + 0.25f * SIMDSQRT12 * 2 - 0.05f, 0, 0));
  EXPECT_EQ(engine::TestOverlap(Box(0.5f, 0.5f, 0.5f), unturnedA, Box(0.25f, 0.25f, 0.25f), closer, 0.0f),
            Overlap::Touching);
}

}  // namespace
