#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawList2D.h"
#include "engine/scene/Color.h"
#include "engine/scene/Event.h"
#include "engine/ui/DropdownListLayout.h"
#include "engine/ui/Selectable.h"

namespace engine {

template <class T>
class ComponentType;
class Text;

// A pull-down: a list of option strings, the index of the chosen one (`value`, always within the
// options; 0 when there are none) and a caption label showing it. A click opens the list, drawn
// over all other UI; touching a row picks that option and closes the list, touching anywhere else
// closes it without a change (that touch reaches nothing else). Dragging on the list scrolls it.
// onValueChanged runs only when the index actually changes.
class Dropdown : public Selectable {
 public:
  Event<int> onValueChanged;
  Ref<Text> captionText;    // shows the chosen option; may be unset
  float itemHeight = 0.0f;  // canvas units per row; 0 = the control's own height
  int maxVisibleItems = 8;
  float itemFontSize = 0.0f;  // canvas units; 0 = the caption's size (or 32)
  Color listColor = Color::White();
  Color selectedItemColor{0.85f, 0.9f, 1.0f, 1.0f};
  Color itemTextColor{0.1f, 0.1f, 0.1f, 1.0f};

  // The index of the chosen option.
  int Value() const { return m_value; }
  // Chooses an option (clamped to the options); runs onValueChanged when the index changed.
  void SetValue(int value);
  // The same without running onValueChanged.
  void SetValueWithoutNotify(int value);
  // The option texts in list order.
  const std::vector<std::string>& Options() const { return m_options; }
  // Replaces the options; the value is clamped to them without running onValueChanged.
  void SetOptions(std::vector<std::string> options);
  // Appends options (the value stays).
  void AddOptions(const std::vector<std::string>& options);
  // Removes every option and closes the list; the value becomes 0.
  void ClearOptions();
  // The chosen option's text ("" without options).
  std::string CurrentText() const;
  // Writes the chosen option into the caption.
  void RefreshShownValue();

  // Whether the list is open.
  bool IsExpanded() const { return m_expanded; }
  // Opens the list (not when there are no options).
  void Show();
  // Closes the list.
  void Hide();

  // A finger went down and up on the control: opens or closes the list when interactable.
  void OnPointerClick(const PointerEvent& event) override;

  // --- The open list, as the UI system drives it --------------------------------------------
  // Where the list is now.
  DropdownListLayout ListLayout() const;
  // A finger went down on the list.
  void ListPointerDown(int fingerId, Vec2 point);
  // That finger moved: beyond a small slop it scrolls the list instead of picking.
  void ListPointerMove(int fingerId, Vec2 point);
  // That finger went up (or was cancelled): picks the row it went down on, if it is still on it.
  void ListPointerUp(int fingerId, Vec2 point, bool canceled);
  // Records the list. Called by the UI system after all canvases, in step 8 of the frame.
  void DrawList(DrawList2D& list, float groupAlpha) const;

  // Registers the fields scene data may set (UiRegistration.cpp).
  static void Describe(ComponentType<Dropdown>& type);

 protected:
  // Clamps the value the scene data set and shows it in the caption.
  void Awake() override;
  // A hidden pull-down is a closed one.
  void OnDisable() override;

 private:
  void Apply(int value, bool notify);
  float ItemFontPixels(float pixelsPerUnit) const;

  std::vector<std::string> m_options;
  int m_value = 0;
  bool m_expanded = false;
  std::size_t m_firstRow = 0;
  int m_pressFinger = -1;
  int m_pressRow = -1;
  std::size_t m_pressFirstRow = 0;
  Vec2 m_pressPoint{0.0f};
  bool m_scrolling = false;
};

}  // namespace engine
