#pragma once

#include "engine/core/Math.h"

namespace Orvane {

// Spherical interpolation of two positions taken as vectors from the world origin: the direction
// turns at a constant angular rate from `from` to `to` while the length changes linearly. t is
// clamped to [0, 1].
engine::Vec3 SlerpVector(const engine::Vec3& from, const engine::Vec3& to, float t);

}  // namespace Orvane
