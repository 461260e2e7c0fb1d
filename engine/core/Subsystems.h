#pragma once

namespace engine {

// Physics as the frame loop drives it: one simulation per fixed step, then that step's trigger
// and contact notifications (never from inside the simulation).
class PhysicsSystem {
 public:
  virtual ~PhysicsSystem() = default;
  // Brings moved colliders up to date and simulates one step of `step` seconds.
  virtual void Simulate(double step) = 0;
  // Sends the enter/stay/exit notifications found by the last simulation.
  virtual void DispatchEvents() = 0;
};

// Reads this frame's input (touches, mouse) before any hook runs.
class InputSystem {
 public:
  virtual ~InputSystem() = default;
  virtual void BeginFrame() = 0;
};

// Draws the frame after every hook, task and tween has run.
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  virtual void Render() = 0;
};

}  // namespace engine
