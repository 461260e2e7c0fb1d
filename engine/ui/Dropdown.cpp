/*
 * Keeps the chosen index, the caption and the open list of a pull-down in step. Value changes go
 * through Apply, which clamps, refreshes the caption and then notifies. While the list is open, a
 * press records its finger, row and scroll position; a move may turn it into a scroll, and a
 * release picks the row if it did not. Layout is recomputed from the current state on each use, so
 * drawing and hit testing share the same geometry.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

int ClampIndex(int value, std::size_t count) {
  // Without options the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  if (count == 0) return 0;
  return std::clamp(value, 0, static_cast<int>(count) - 1);
}

}  // namespace

void Dropdown::SetValue(int value) { Apply(value, true); }

void Dropdown::SetValueWithoutNotify(int value) { Apply(value, false); }

void Dropdown::Apply(int value, bool notify) {
  const int clamped = ClampIndex(value, m_options.size());
  const bool changed = clamped != m_value;
  m_value = clamped;
  RefreshShownValue();
  // Comes last so that handlers see the new value and caption.
  if (changed && notify) onValueChanged.Invoke(m_value);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  m_options = std::move(options);
  // The index is kept, not the text: value 4 with three new options becomes 2, without a
  // notification.
  m_value = ClampIndex(m_value, m_options.size());
  m_firstRow = 0;
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  std::vector<std::string> all = m_options;
  all.insert(all.end(), options.begin(), options.end());
  SetOptions(std::move(all));
}

void Dropdown::ClearOptions() {
  SetOptions({});
  Hide();
}

std::string Dropdown::CurrentText() const {
  return m_options.empty() ? std::string() : m_options[static_cast<std::size_t>(m_value)];
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.Get()) caption->text = CurrentText();
}

void Dropdown::Show() {
  if (m_options.empty() || m_expanded) return;
  m_expanded = true;
  // Open with the chosen option in the middle of the visible rows.
  const DropdownListLayout layout = ListLayout();
  // With 8 visible rows and value 5, half is 4 and the list opens at row 1. Values up to half
  // start at row 0.
  const std::size_t half = layout.visibleRows / 2;
  m_firstRow = static_cast<std::size_t>(m_value) > half ? static_cast<std::size_t>(m_value) - half : 0;
}

void Dropdown::Hide() {
  m_expanded = false;
  // Forgets the press, so a later move or release of that finger does nothing.
  m_pressFinger = -1;
}

void Dropdown::OnPointerClick(const PointerEvent& /*event*/) {
  if (!IsInteractable()) return;
  if (m_expanded) {
    Hide();
  } else {
    Show();
  }
}

DropdownListLayout Dropdown::ListLayout() const {
  const ScreenRect anchor = ScreenRectOf(Owner());
  const float pixelsPerUnit = RectTransform::PixelsPerUnit(Owner());
  // itemHeight is in canvas units and needs scaling; the anchor is already in screen pixels.
  const float rowHeight = itemHeight > 0.0f ? itemHeight * pixelsPerUnit : anchor.height;
  return DropdownListLayout::Compute(anchor, m_options.size(), rowHeight,
                                     static_cast<std::size_t>(std::max(maxVisibleItems, 1)),
                                     Canvas::ScreenSize().y, m_firstRow);
}

void Dropdown::ListPointerDown(int fingerId, Vec2 point) {
  if (m_pressFinger >= 0) return;  // one finger drives the list at a time
  const DropdownListLayout layout = ListLayout();
  m_pressFinger = fingerId;
  m_pressRow = layout.RowAt(point);
  // Scrolling is measured from this row and the press point, so moves do not add up rounding
  // errors.
  m_pressFirstRow = layout.firstRow;
  m_pressPoint = point;
  m_scrolling = false;
}

void Dropdown::ListPointerMove(int fingerId, Vec2 point) {
  if (fingerId != m_pressFinger) return;
  const DropdownListLayout layout = ListLayout();
  const float drag = point.y - m_pressPoint.y;
  // With 100-pixel rows, scrolling starts beyond 30 pixels. It stays on until the next press, so
  // dragging back cannot pick a row.
  if (!m_scrolling && std::abs(drag) > layout.rowHeight * 0.3f) m_scrolling = true;
  if (!m_scrolling) return;
  // Dragging up brings later rows into view.
  const long rows = std::lround(-drag / layout.rowHeight);
  // A drag of -220 pixels over 100-pixel rows gives 2 rows, so a press at first row 4 scrolls to 6
  // if MaxFirstRow allows it.
  const long first =
      std::clamp(static_cast<long>(m_pressFirstRow) + rows, 0L, static_cast<long>(layout.MaxFirstRow()));
  m_firstRow = static_cast<std::size_t>(first);
}

void Dropdown::ListPointerUp(int fingerId, Vec2 point, bool canceled) {
  if (fingerId != m_pressFinger) return;
  // Released before the checks, so a cancelled or scrolling touch also frees the list for the next
  // finger.
  m_pressFinger = -1;
  if (canceled || m_scrolling || m_pressRow < 0) return;
  if (ListLayout().RowAt(point) != m_pressRow) return;
  const int picked = m_pressRow;
  // Closed before the value is set, so a handler finds the list closed and may open it again.
  Hide();
  SetValue(picked);
}

float Dropdown::ItemFontPixels(float pixelsPerUnit) const {
  float size = itemFontSize;
  if (size <= 0.0f) size = captionText ? captionText->fontSize : 32.0f;
  return size * pixelsPerUnit;
}

void Dropdown::DrawList(DrawList2D& list, float groupAlpha) const {
  const DropdownListLayout layout = ListLayout();
  auto faded = [&](Color color) {
    // Works on a copy of the colour; the configured colours keep their own alpha.
    color.a *= std::clamp(groupAlpha, 0.0f, 1.0f);
    return color;
  };
  list.AddQuad(layout.list, faded(listColor));
  const float fontPixels = ItemFontPixels(RectTransform::PixelsPerUnit(Owner()));
  const float padding = layout.rowHeight * 0.25f;
  for (std::size_t row = layout.firstRow; row < layout.firstRow + layout.visibleRows; ++row) {
    const ScreenRect rect = layout.RowRect(row);
    if (static_cast<int>(row) == m_value) list.AddQuad(rect, faded(selectedItemColor));
    list.AddText(ScreenRect{rect.x + padding, rect.y, std::max(0.0f, rect.width - 2 * padding), rect.height},
                 m_options[row], fontPixels, faded(itemTextColor), TextAlign::Left, true);
  }
}

void Dropdown::Awake() {
  // The options may hold fewer entries than the stored index expects, and CurrentText indexes
  // without a check.
  m_value = ClampIndex(m_value, m_options.size());
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

}  // namespace engine
