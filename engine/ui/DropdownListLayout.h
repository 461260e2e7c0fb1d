#pragma once

#include <cstddef>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"

namespace engine {

// Where the opened list of a pull-down goes: under the control when the rows fit there, else on
// the side with more room, showing at most `maxVisible` whole rows. The list scrolls by whole
// rows (firstRow), so no row is ever cut off.
struct DropdownListLayout {
  ScreenRect list;           // the whole list area
  float rowHeight = 0.0f;    // pixels
  std::size_t rowCount = 0;  // options
  std::size_t visibleRows = 0;
  std::size_t firstRow = 0;  // the option shown at the top

  // Lays out `rowCount` rows of `rowHeight` pixels for a control at `anchor` on a screen
  // `screenHeight` pixels tall, scrolled to `firstRow` (clamped).
  static DropdownListLayout Compute(const ScreenRect& anchor, std::size_t rowCount, float rowHeight,
                                    std::size_t maxVisible, float screenHeight, std::size_t firstRow);
  // The largest valid first row.
  std::size_t MaxFirstRow() const { return rowCount - visibleRows; }
  // Whether an option is on screen now.
  bool IsRowVisible(std::size_t row) const { return row >= firstRow && row < firstRow + visibleRows; }
  // The rectangle of a visible option's row.
  ScreenRect RowRect(std::size_t row) const;
  // The option under a point, or -1 outside the list.
  int RowAt(Vec2 point) const;
};

}  // namespace engine
