// The 2D overlay: the UI's quads and texts over the finished 3D picture.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/SpritePass.h"
#include "engine/render/TextureCache.h"

namespace engine {

void SpritePass::DrawOverlay(const DrawList2D& list, const Vec2& size, FontLibrary& fonts,
                             TextTextureCache& textCache, TextureCache& textures) {
  if (list.Items().empty()) return;
  // Pixels, origin at the top-left corner, y down.
  Begin(glm::ortho(0.0f, size.x, size.y, 0.0f, -1.0f, 1.0f), Vec3(0.0f), nullptr);
  glDisable(GL_DEPTH_TEST);
  for (const DrawItem2D& item : list.Items()) {
    if (item.kind == DrawItem2D::Kind::Text) {
      DrawOverlayText(item, fonts, textCache);
      continue;
    }
    const ScreenRect& r = item.rect;
    // UV rects are in image terms (top-left origin, as the rect itself); textures are stored
    // bottom row first, hence 1 - v.
    const float u0 = item.uv.x, u1 = item.uv.x + item.uv.width;
    const float v0 = 1.0f - item.uv.y, v1 = 1.0f - (item.uv.y + item.uv.height);
    const GLuint texture = item.texture.empty() ? textures.White() : textures.Get(item.texture);
    m_batch.Add(texture,
                {{{{r.x, r.y, 0}, {u0, v0}},
                  {{r.x + r.width, r.y, 0}, {u1, v0}},
                  {{r.x + r.width, r.y + r.height, 0}, {u1, v1}},
                  {{r.x, r.y + r.height, 0}, {u0, v1}}}},
                item.color);
  }
  m_batch.Flush();
}

}  // namespace engine
