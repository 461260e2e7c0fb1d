/*
 * Computes where a drop-down's open list goes and maps between rows and screen positions. Compute
 * fixes the side, row count and clamped scroll offset first, and RowRect and RowAt then work from
 * those stored values.
 */
#include "engine/ui/DropdownListLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

DropdownListLayout DropdownListLayout::Compute(const ScreenRect& anchor, std::size_t rowCount,
                                               float rowHeight, std::size_t maxVisible, float screenHeight,
                                               std::size_t firstRow) {
  DropdownListLayout layout;
  layout.rowHeight = std::max(rowHeight, 1.0f);
  layout.rowCount = rowCount;
  const float below = std::max(0.0f, screenHeight - (anchor.y + anchor.height));
  const float above = std::max(0.0f, anchor.y);
  const std::size_t wanted = std::min(rowCount, std::max<std::size_t>(maxVisible, 1));
  const auto fitting = [&](float space) {
    return static_cast<std::size_t>(std::floor(space / layout.rowHeight));
  };
  // With 60 pixels below, 500 above and 30-pixel rows, five wanted rows do not fit below (2), so
  // the list opens upwards with all five.
  const bool goBelow = fitting(below) >= wanted || below >= above;
  layout.visibleRows = std::min(wanted, std::max<std::size_t>(fitting(goBelow ? below : above), 1));
  if (rowCount == 0) layout.visibleRows = 0;
  const float height = layout.rowHeight * static_cast<float>(layout.visibleRows);
  layout.list =
      ScreenRect{anchor.x, goBelow ? anchor.y + anchor.height : anchor.y - height, anchor.width, height};
  // visibleRows never exceeds rowCount, so the unsigned subtraction in MaxFirstRow cannot wrap.
  layout.firstRow = std::min(firstRow, layout.MaxFirstRow());
  return layout;
}

ScreenRect DropdownListLayout::RowRect(std::size_t row) const {
  // Converting before subtracting gives rows above firstRow a negative offset instead of a wrapped
  // unsigned value.
  const float offset = (static_cast<float>(row) - static_cast<float>(firstRow)) * rowHeight;
  return ScreenRect{list.x, list.y + offset, list.width, rowHeight};
}

int DropdownListLayout::RowAt(Vec2 point) const {
  if (!list.Contains(point)) return -1;
  const auto row = firstRow + static_cast<std::size_t>((point.y - list.y) / rowHeight);
  return row < rowCount ? static_cast<int>(row) : -1;
}

}  // namespace engine
