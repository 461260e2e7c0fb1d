#pragma once

#include <glm/vec2.hpp>

#include "engine/render/DrawList2D.h"

namespace engine {

// Rows of the window that the overlay paints over completely, so that the 3D scene need not be
// drawn there: opaque plain-colour quads spanning the whole width from the top or the bottom
// edge (a banner, a bar). Counted in whole pixel rows, never more than a quad covers.
struct CoveredRows {
  int top = 0;
  int bottom = 0;
};

CoveredRows OverlayCoveredRows(const DrawList2D& overlay, glm::ivec2 size);

}  // namespace engine
