#pragma once

#include <cstdint>

#include "engine/core/Subsystems.h"

namespace engine {

// The renderer of headless runs: draws nothing and touches no GL; it only counts frames.
class NullRenderer final : public FrameRenderer {
 public:
  // Runs in frame step 8; counts the frame.
  void Render() override { ++m_frames; }
  // Frames rendered so far.
  std::uint64_t FrameCount() const { return m_frames; }

 private:
  std::uint64_t m_frames = 0;
};

}  // namespace engine
