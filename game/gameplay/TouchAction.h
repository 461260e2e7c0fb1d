#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
template <class T>
class ComponentType;
}

// Direction of a recognised sideways swipe.
enum class SwipeType : std::int32_t {
  None = 0,
  Left = 1,
  Right = 2,
};

// Turns finger 0 into what the main game needs: whether a sideways swipe happened (to start the
// run) and how far the finger moved sideways since the last frame it moved (to steer). Both
// queries share one reference position, so the first steering distance of the run is measured
// from where the starting swipe was recognised.
class TouchAction : public engine::Component {
 public:
  // Left or Right once the finger has travelled more than swipeThreshold pixels sideways from
  // the reference position; None otherwise. Called every frame while waiting for the first swipe.
  SwipeType GetSwipeType();
  // Sideways pixels the finger moved since the previous frame it moved, positive to the left;
  // 0 when it did not move. Called every frame during free play.
  float GetSwipeDistance();

  // Registers the fields scene data may set.
  static void Describe(engine::ComponentType<TouchAction>& type);

 private:
  // Where finger 0 went down, or the last swipe was recognised, or the finger was last seen
  // moving; (0, 0) once it lifted.
  engine::Vec2 touchPosition{0.0f};
  // Sideways pixels a finger must travel from touchPosition for a swipe to count.
  float swipeThreshold = 0.0f;
};
