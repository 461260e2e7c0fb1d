#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

using Kind = ShapeGeometry::Kind;

struct Segment {
  btVector3 from;
  btVector3 to;
};

// A capsule's core: the segment between its cap centres, in world space.
Segment CoreOf(const ShapeGeometry& capsule, const btTransform& frame) {
  btVector3 half(0, 0, 0);
  half[capsule.axis] = capsule.halfLength;
  return {frame * -half, frame * half};
}

btVector3 NearestOnSegment(const Segment& s, const btVector3& point) {
  const btVector3 d = s.to - s.from;
  const btScalar length2 = d.length2();
  if (length2 <= SIMD_EPSILON) return s.from;
  const btScalar t = std::clamp((point - s.from).dot(d) / length2, btScalar(0), btScalar(1));
  return s.from + d * t;
}

// Closest distance between two segments (Ericson, Real-Time Collision Detection, 5.1.9).
btScalar SegmentDistance(const Segment& a, const Segment& b) {
  const btVector3 d1 = a.to - a.from;
  const btVector3 d2 = b.to - b.from;
  const btVector3 r = a.from - b.from;
  const btScalar aa = d1.length2();
  const btScalar ee = d2.length2();
  const btScalar f = d2.dot(r);
  btScalar s = 0;
  btScalar t = 0;
  if (aa <= SIMD_EPSILON && ee <= SIMD_EPSILON) return r.length();
  if (aa <= SIMD_EPSILON) {
    t = std::clamp(f / ee, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (ee <= SIMD_EPSILON) {
      s = std::clamp(-c / aa, btScalar(0), btScalar(1));
    } else {
      const btScalar bb = d1.dot(d2);
      const btScalar denom = aa * ee - bb * bb;
      s = denom > SIMD_EPSILON ? std::clamp((bb * f - c * ee) / denom, btScalar(0), btScalar(1))
                               : btScalar(0);
      t = (bb * s + f) / ee;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / aa, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((bb - c) / aa, btScalar(0), btScalar(1));
      }
    }
  }
  return ((a.from + d1 * s) - (b.from + d2 * t)).length();
}

btScalar PointBoxDistance(const btVector3& point, const ShapeGeometry& box, const btTransform& frame) {
  const btVector3 local = frame.invXform(point);
  btVector3 outside(0, 0, 0);
  for (int i = 0; i < 3; ++i)
    outside[i] = local[i] - std::clamp(local[i], -box.halfExtents[i], box.halfExtents[i]);
  return outside.length();
}

// The distance from a point moving along a segment to a convex box is convex in the point's
// parameter, so a golden-section search finds its minimum.
btScalar SegmentBoxDistance(const Segment& s, const ShapeGeometry& box, const btTransform& frame) {
  constexpr btScalar kRatio = btScalar(0.6180339887);
  auto at = [&](btScalar t) { return PointBoxDistance(s.from + (s.to - s.from) * t, box, frame); };
  btScalar low = 0;
  btScalar high = 1;
  btScalar x1 = high - kRatio * (high - low);
  btScalar x2 = low + kRatio * (high - low);
  btScalar f1 = at(x1);
  btScalar f2 = at(x2);
  for (int i = 0; i < 40 && f1 > 0 && f2 > 0; ++i) {
    if (f1 < f2) {
      high = x2;
      x2 = x1;
      f2 = f1;
      x1 = high - kRatio * (high - low);
      f1 = at(x1);
    } else {
      low = x1;
      x1 = x2;
      f1 = f2;
      x2 = low + kRatio * (high - low);
      f2 = at(x2);
    }
  }
  return std::min({f1, f2, at(0), at(1)});
}

// Whether every axis of one box lies exactly along an axis of the other (unrotated, or turned
// by quarter turns): each row and column of the relative rotation holds one exact ±1.
bool AxesLineUp(const btMatrix3x3& rotation) {
  int rowCounts[3] = {0, 0, 0};
  int columnCounts[3] = {0, 0, 0};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const btScalar value = rotation[row][column];
      if (value == 0) continue;
      if (value != 1 && value != -1) return false;
      ++rowCounts[row];
      ++columnCounts[column];
    }
  }
  for (int i = 0; i < 3; ++i) {
    if (rowCounts[i] != 1 || columnCounts[i] != 1) return false;
  }
  return true;
}

// The separating-axis test below for boxes whose axes line up: both boxes' face axes are the
// same three unit axes, on which each term of the general test is exact, and every edge axis is
// degenerate or one of them.
bool LinedUpBoxesTouch(const ShapeGeometry& a, const ShapeGeometry& b, const btMatrix3x3& rotation,
                       const btVector3& offset, btScalar slack) {
  for (int i = 0; i < 3; ++i) {
    btScalar reachB = 0;  // b's half extent along a's axis i
    for (int j = 0; j < 3; ++j) reachB += b.halfExtents[j] * std::abs(rotation[i][j]);
    if (std::abs(offset[i]) > a.halfExtents[i] + reachB + slack) return false;
  }
  return true;
}

// Separating-axis test of two oriented boxes, each axis widened by the slack.
bool BoxesTouch(const ShapeGeometry& a, const btTransform& frameA, const ShapeGeometry& b,
                const btTransform& frameB, btScalar slack) {
  const btMatrix3x3 rotation = frameA.getBasis().transposeTimes(frameB.getBasis());  // b's axes in a's frame
  const btVector3 offset = frameA.invXform(frameB.getOrigin());
  const btVector3 bAxes[3] = {rotation.getColumn(0), rotation.getColumn(1), rotation.getColumn(2)};
  auto separates = [&](const btVector3& axis) {
    const btScalar length = axis.length();
    if (length < btScalar(1.0e-6)) return false;  // parallel edges: covered by the face axes
    const btScalar ra = a.halfExtents.dot(axis.absolute());
    btScalar rb = 0;
    for (int j = 0; j < 3; ++j) rb += b.halfExtents[j] * std::abs(bAxes[j].dot(axis));
    return std::abs(offset.dot(axis)) > ra + rb + slack * length;
  };
  if (AxesLineUp(rotation)) return LinedUpBoxesTouch(a, b, rotation, offset, slack);
  for (int i = 0; i < 3; ++i) {
    btVector3 faceA(0, 0, 0);
    faceA[i] = 1;
    if (separates(faceA) || separates(bAxes[i])) return false;
  }
  for (int i = 0; i < 3; ++i) {
    btVector3 edgeA(0, 0, 0);
    edgeA[i] = 1;
    for (const btVector3& edgeB : bAxes) {
      if (separates(edgeA.cross(edgeB))) return false;
    }
  }
  return true;
}

Overlap From(bool touching) { return touching ? Overlap::Touching : Overlap::Apart; }

bool IsPrimitive(Kind kind) { return kind == Kind::Box || kind == Kind::Sphere || kind == Kind::Capsule; }

}  // namespace

bool HasOverlapTest(const ShapeGeometry& a, const ShapeGeometry& b) { return IsPrimitive(a.kind) && IsPrimitive(b.kind); }

Overlap TestOverlap(const ShapeGeometry& a, const btTransform& frameA, const ShapeGeometry& b,
                    const btTransform& frameB, btScalar slack) {
  // Order the pair by kind (Box < Sphere < Capsule) so that each combination has one case.
  if (b.kind < a.kind) return TestOverlap(b, frameB, a, frameA, slack);
  switch (a.kind) {
    case Kind::Box:
      if (b.kind == Kind::Box) return From(BoxesTouch(a, frameA, b, frameB, slack));
      if (b.kind == Kind::Sphere)
        return From(PointBoxDistance(frameB.getOrigin(), a, frameA) <= b.radius + slack);
      if (b.kind == Kind::Capsule) {
        return From(SegmentBoxDistance(CoreOf(b, frameB), a, frameA) <= b.radius + slack);
      }
      break;
    case Kind::Sphere:
      if (b.kind == Kind::Sphere) {
        return From((frameA.getOrigin() - frameB.getOrigin()).length() <= a.radius + b.radius + slack);
      }
      if (b.kind == Kind::Capsule) {
        const btVector3 centre = frameA.getOrigin();
        return From((centre - NearestOnSegment(CoreOf(b, frameB), centre)).length() <=
                    a.radius + b.radius + slack);
      }
      break;
    case Kind::Capsule:
      if (b.kind == Kind::Capsule) {
        return From(SegmentDistance(CoreOf(a, frameA), CoreOf(b, frameB)) <= a.radius + b.radius + slack);
      }
      break;
    case Kind::None:
    case Kind::Hull:
    case Kind::Mesh:
      break;
  }
  return Overlap::Unknown;
}

}  // namespace engine
