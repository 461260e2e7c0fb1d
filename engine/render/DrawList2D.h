#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Color.h"

namespace engine {

// A rectangle in screen pixels: origin at the top-left corner of the window, y growing down.
struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
};

enum class TextAlign { Left, Center, Right };

// Which face of the font table a text is set in: the readable UI face, or the display face for
// a game's numbers and titles (FontLibrary.h).
enum class FontStyle { Ui, Display };

// How a text is drawn besides its colour: the face, and a dark outline that keeps it legible on
// any background.
struct TextLook {
  FontStyle font = FontStyle::Ui;
  bool outline = false;
};

// Screen-space drawing that the UI layer records each frame and the renderer draws on top of
// the 3D scene, in order (later items over earlier ones).
struct DrawItem2D {
  enum class Kind { Quad, Text };
  Kind kind = Kind::Quad;
  ScreenRect rect;           // quad area, or the text's box
  Color color;               // multiplied with the texture or glyphs
  std::string texture;       // asset key of an image ("UI/knob.png"); empty = plain colour
  ScreenRect uv{0, 0, 1, 1}; // texture coordinates of the quad
  std::string text;          // UTF-8, for text items
  float fontSize = 32;       // pixels
  TextAlign align = TextAlign::Center;
  bool verticalCenter = true;
  TextLook look;
};

class DrawList2D {
 public:
  void AddQuad(const ScreenRect& rect, const Color& color, std::string texture = {},
               const ScreenRect& uv = {0, 0, 1, 1}) {
    DrawItem2D item;
    item.rect = rect;
    item.color = color;
    item.texture = std::move(texture);
    item.uv = uv;
    m_items.push_back(std::move(item));
  }
  void AddText(const ScreenRect& box, std::string text, float fontSize, const Color& color,
               TextAlign align = TextAlign::Center, bool verticalCenter = true, TextLook look = {}) {
    DrawItem2D item;
    item.kind = DrawItem2D::Kind::Text;
    item.rect = box;
    item.text = std::move(text);
    item.fontSize = fontSize;
    item.color = color;
    item.align = align;
    item.verticalCenter = verticalCenter;
    item.look = look;
    m_items.push_back(std::move(item));
  }
  void Clear() { m_items.clear(); }
  const std::vector<DrawItem2D>& Items() const { return m_items; }

 private:
  std::vector<DrawItem2D> m_items;
};

}  // namespace engine
