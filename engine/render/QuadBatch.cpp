/*
 * Gathers quads in CPU memory and draws each run with one indexed call. Add appends four vertices
 * per quad and calls Flush itself on a texture change or a full batch, so quads are drawn in the
 * order they were added. Flush uploads the vertices, draws them through the fixed index buffer and
 * empties the list. The last run stays pending until the caller flushes it.
 */
#include "engine/render/QuadBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
  // NaN would pass through clamp and give lround no defined result, so it becomes 0, as do both
  // infinities. For finite input, 0.5 gives 127.5 and rounds to 128.
  if (!std::isfinite(channel)) return 0;
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

QuadBatch::QuadBatch() {
  glGenVertexArrays(1, &m_vertexArray);
  glGenBuffers(1, &m_vertexBuffer);
  glGenBuffers(1, &m_indexBuffer);
  glBindVertexArray(m_vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  // Every quad uses the same index pattern, so the index buffer is filled once.
  std::vector<std::uint16_t> indices;
  indices.reserve(kMaxQuads * 6);
  for (std::size_t quad = 0; quad < kMaxQuads; ++quad) {
    // The last quad starts at 4095 * 4 = 16380 and ends at index 16383, well within 16 bits; a
    // kMaxQuads above 16384 would wrap.
    const auto base = static_cast<std::uint16_t>(quad * 4);
    for (std::uint16_t corner : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(base + corner));
  }
  // The vertex array records this binding, so it must be made while that array is bound; Flush
  // then gets the indices by binding the array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  m_vertices.reserve(kMaxQuads * 4);
}

QuadBatch::~QuadBatch() {
  glDeleteVertexArrays(1, &m_vertexArray);
  glDeleteBuffers(1, &m_vertexBuffer);
  glDeleteBuffers(1, &m_indexBuffer);
}

void QuadBatch::Add(GLuint texture, const std::array<Corner, 4>& corners, const Color& color) {
  // Flush binds m_texture, so the pending quads must go out before the new texture replaces it.
  if (!m_vertices.empty() && (texture != m_texture || m_vertices.size() >= kMaxQuads * 4)) Flush();
  m_texture = texture;
  const std::uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  for (const Corner& corner : corners) {
    m_vertices.push_back(Vertex{{corner.position.x, corner.position.y, corner.position.z},
                                {corner.uv.x, corner.uv.y},
                                {rgba[0], rgba[1], rgba[2], rgba[3]}});
  }
}

void QuadBatch::Flush() {
  if (m_vertices.empty()) return;
  glBindVertexArray(m_vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
  // Orphaning the buffer each time keeps the driver from waiting on the previous draw.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m_texture);
  // Four vertices become six indices: 3 quads are 12 vertices and 18 indices.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  glBindVertexArray(0);
  m_vertices.clear();
  ++m_drawCalls;
}

}  // namespace engine
