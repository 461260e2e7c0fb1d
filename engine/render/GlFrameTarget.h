#pragma once

#include <epoxy/gl.h>

#include "engine/render/Bitmap.h"

namespace engine {

// The off-screen picture (colour + depth) a hidden window's frames are drawn into: it keeps the
// last frame for screenshots and tests whatever the window system does with hidden windows.
// Needs a GL context.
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
  // The picture, top row first; false when there is none.
  bool ReadPixels(Bitmap& out) const;
  // The shown window's picture, top row first: its front buffer once swapped, else its back one.
  static bool ReadWindowPixels(int width, int height, bool swapped, Bitmap& out);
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
