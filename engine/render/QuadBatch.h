#pragma once

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Color.h"

namespace engine {

// Collects textured, coloured quads and draws runs that share a texture with one call. The
// caller sets the program, matrix and blend state, and calls Flush() before changing them.
// Needs a current GL context.
class QuadBatch {
 public:
  struct Corner {
    Vec3 position;
    Vec2 uv;
  };

  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // Adds a quad; corners go around it in order. Draws what was pending first when the texture
  // differs from the pending quads' or the batch is full.
  void Add(GLuint texture, const std::array<Corner, 4>& corners, const Color& color);
  // Draws the pending quads.
  void Flush();
  // Draw calls issued since the last ResetStats().
  int DrawCalls() const { return m_drawCalls; }
  void ResetStats() { m_drawCalls = 0; }

 private:
  struct Vertex {
    float position[3];
    float uv[2];
    std::uint8_t color[4];
  };
  static constexpr std::size_t kMaxQuads = 4096;

  GLuint m_vertexArray = 0;
  GLuint m_vertexBuffer = 0;
  GLuint m_indexBuffer = 0;
  GLuint m_texture = 0;
  std::vector<Vertex> m_vertices;
  int m_drawCalls = 0;
};

}  // namespace engine
