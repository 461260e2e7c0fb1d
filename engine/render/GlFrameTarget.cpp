/*
 * Owns a framebuffer with a colour and a depth renderbuffer, and copies pictures out of it or out
 * of the window. Resize() must succeed before Bind() directs drawing here, and ReadPixels() then
 * fetches the result. Both read paths share ReadBound(), which reads whichever framebuffer the
 * caller has bound for reading.
 */
#include "engine/render/GlFrameTarget.h"

#include "engine/platform/Log.h"

namespace engine {

GlFrameTarget::~GlFrameTarget() { Release(); }

void GlFrameTarget::Release() {
  if (m_framebuffer) glDeleteFramebuffers(1, &m_framebuffer);
  if (m_color) glDeleteRenderbuffers(1, &m_color);
  if (m_depth) glDeleteRenderbuffers(1, &m_depth);
  // Zeroed names make a second Release() harmless and tell Resize() and ReadPixels() that no
  // picture exists.
  m_framebuffer = m_color = m_depth = 0;
  m_width = m_height = 0;
}

bool GlFrameTarget::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  // An unchanged size returns before anything is reallocated, so the last picture survives; any
  // other size discards it.
  if (m_framebuffer && width == m_width && height == m_height) return true;
  Release();
  glGenFramebuffers(1, &m_framebuffer);
  glGenRenderbuffers(1, &m_color);
  glGenRenderbuffers(1, &m_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, m_color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Unbound before the status is judged, so success and failure both leave the window's
  // framebuffer bound.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("GlFrameTarget: a {0}x{1} frame buffer is incomplete (status 0x{2:x})", width, height, status);
    // Dropping the incomplete target makes the next Resize() try again, even at the same size.
    Release();
    return false;
  }
  m_width = width;
  m_height = height;
  return true;
}

void GlFrameTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  glViewport(0, 0, m_width, m_height);
}

namespace {

void ReadBound(int width, int height, Bitmap& out) {
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
  // Rows are written without padding, matching the width * height * 4 bytes reserved.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  out.FlipRows();  // GL reads the bottom row first
}

}  // namespace

bool GlFrameTarget::ReadPixels(Bitmap& out) const {
  if (!m_framebuffer) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
  ReadBound(m_width, m_height, out);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return true;
}

bool GlFrameTarget::ReadWindowPixels(int width, int height, bool swapped, Bitmap& out) {
  if (width <= 0 || height <= 0) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(swapped ? GL_FRONT : GL_BACK);
  ReadBound(width, height, out);
  // Puts reading back on the back buffer, so a front buffer read does not affect later reads.
  glReadBuffer(GL_BACK);
  return true;
}

}  // namespace engine
