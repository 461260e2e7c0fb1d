#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

template <class T>
class ComponentType;

// A rectangle of colour, optionally textured with an image asset ("UI/knob.png").
class Image : public Graphic {
 public:
  std::string sprite;  // image asset key; empty = plain colour

  // Records the quad. Called by the UI system in step 8 of the frame.
  void Draw(const GraphicDrawContext& context) const override;

  // Registers the fields scene data may set (UiRegistration.cpp).
  static void Describe(ComponentType<Image>& type);
};

}  // namespace engine
