#pragma once

#include <string>

#include "engine/render/DrawList2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

template <class T>
class ComponentType;

// A UTF-8 label. The font size is in canvas units; lines wrap by the width of the object's
// rectangle (the rule is in TextLayout.h) unless `wrap` is off. The block of lines is aligned in
// the rectangle horizontally by `alignment` and vertically by `verticalAlignment`.
class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 32.0f;
  TextAlign alignment = TextAlign::Center;
  VerticalAlign verticalAlignment = VerticalAlign::Middle;
  bool wrap = true;
  FontStyle font = FontStyle::Ui;  // the display face for numbers and titles
  bool outline = false;            // a dark outline for text over busy or light backgrounds

  // The text as shown on screen (a rich text without its tags).
  virtual const std::string& ShownText() const { return text; }
  // The shown text laid out for a screen rectangle on a canvas of `pixelsPerUnit`.
  TextLayout Layout(const ScreenRect& rect, float pixelsPerUnit) const;
  // The layout for where the object is now.
  TextLayout CurrentLayout() const;
  // Records one text item per line. Called by the UI system in step 8 of the frame.
  void Draw(const GraphicDrawContext& context) const override;

  // Registers the fields scene data may set (UiRegistration.cpp).
  static void Describe(ComponentType<Text>& type);
};

}  // namespace engine
