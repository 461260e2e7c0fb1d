#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/scene/Color.h"

namespace engine {

template <class T>
class ComponentType;

// What a graphic needs to draw itself into the overlay.
struct GraphicDrawContext {
  DrawList2D& list;
  ScreenRect rect;             // the object's rectangle in screen pixels
  float pixelsPerUnit = 1.0f;  // of its canvas
  float groupAlpha = 1.0f;     // product of the canvas groups above it
};

// Base of the UI components that draw (Image, Text, RichText). A graphic with raycastTarget set
// takes the touches that land on its rectangle; others let them through.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // A colour multiplied over `color` by a control that targets this graphic (press tint).
  void SetTint(const Color& tint) { m_tint = tint; }
  // The tint set by the control (white when none).
  const Color& Tint() const { return m_tint; }
  // The colour to draw with: color x tint, alpha also x the groups' alpha.
  Color DrawColor(float groupAlpha) const;
  // Records this graphic's draw items. Called by the UI system in step 8 of the frame.
  virtual void Draw(const GraphicDrawContext& context) const = 0;

  // Registers the fields scene data may set (UiRegistration.cpp).
  static void Describe(ComponentType<Graphic>& type);

 private:
  Color m_tint = Color::White();
};

// Channel-wise product of two colours.
Color Multiply(const Color& a, const Color& b);

}  // namespace engine
