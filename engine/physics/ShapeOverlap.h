#pragma once

// Yes/no overlap tests between primitive shapes (boxes, spheres, capsules), for trigger pairs.
// Internal to engine/physics.
//
// A trigger only needs to know whether it touches, not how deep or where, and Bullet's general
// convex path (GJK, then EPA for the depth) costs most of a step when many triggers sit inside
// boxes. These closed-form tests answer the question alone; other shapes fall back to Bullet.
#include <LinearMath/btTransform.h>

#include "engine/physics/ShapeGeometry.h"

namespace engine {

enum class Overlap { Apart, Touching, Unknown };

// Whether the tests below settle a pair of these shapes: boxes, spheres and capsules.
bool HasOverlapTest(const ShapeGeometry& a, const ShapeGeometry& b);

// Whether two shapes, placed by their collider frames, are within `slack` of each other.
// Unknown when either shape has no closed-form test here (hulls, meshes).
Overlap TestOverlap(const ShapeGeometry& a, const btTransform& frameA, const ShapeGeometry& b,
                    const btTransform& frameB, btScalar slack);

}  // namespace engine
