#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"
#include "engine/scene/Color.h"

namespace engine {

template <class T>
class ComponentType;

// A line (or lines, split at '\n') of UTF-8 text placed in the world at its object's position,
// always facing the camera: the numbers over blocks and gates. The font size is the height of
// one em in world units, multiplied by the object's scale. Alignment says which side of the
// text sits at the object's position (Center: the middle); lines are centred vertically on it.
class WorldText : public Component {
 public:
  const std::string& Text() const { return m_text; }
  void SetText(std::string text) { m_text = std::move(text); }
  float FontSize() const { return m_fontSize; }
  void SetFontSize(float size) { m_fontSize = size; }
  const Color& GetColor() const { return m_color; }
  void SetColor(const Color& color) { m_color = color; }
  TextAlign Alignment() const { return m_alignment; }
  void SetAlignment(TextAlign alignment) { m_alignment = alignment; }
  // The face and outline; world texts are numbers and captions, set in the display face.
  TextLook Look() const { return {m_font, m_outline}; }
  void SetLook(const TextLook& look) {
    m_font = look.font;
    m_outline = look.outline;
  }

  // The fields scene data may set ("text", "fontSize", "color", "alignment", "font", "outline").
  static void Describe(ComponentType<WorldText>& type);

 private:
  std::string m_text;
  float m_fontSize = 1.0f;
  Color m_color = Color::White();
  TextAlign m_alignment = TextAlign::Center;
  FontStyle m_font = FontStyle::Display;
  bool m_outline = false;
};

}  // namespace engine
