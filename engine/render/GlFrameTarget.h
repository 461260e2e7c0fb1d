#pragma once

#include <epoxy/gl.h>

#include "engine/render/Bitmap.h"

namespace engine {

// The off-screen picture each frame is drawn into (colour + depth), then copied to the window.
// Keeping the frame here, rather than only in the window's back buffer, lets a screenshot read
// the last frame after the swap and works the same for hidden windows. Needs a GL context.
class GlFrameTarget {
 public:
  GlFrameTarget() = default;
  ~GlFrameTarget();
  GlFrameTarget(const GlFrameTarget&) = delete;
  GlFrameTarget& operator=(const GlFrameTarget&) = delete;

  // Makes the target `width` x `height` (reallocating only on a change); false when GL refuses.
  bool Resize(int width, int height);
  // Directs drawing into the target and sets the viewport to all of it.
  void Bind() const;
  // Copies the picture to the window's back buffer.
  void BlitToWindow(int windowWidth, int windowHeight) const;
  // The picture, top row first; false when there is none.
  bool ReadPixels(Bitmap& out) const;
  int Width() const { return m_width; }
  int Height() const { return m_height; }

 private:
  void Release();

  GLuint m_framebuffer = 0;
  GLuint m_color = 0;
  GLuint m_depth = 0;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace engine
