// Text drawn through the sprite pass: world texts facing the camera and the overlay's texts.
#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpritePass.h"
#include "engine/render/TextTextureCache.h"
#include "engine/render/Utf8.h"
#include "engine/render/WorldText.h"

namespace engine {
namespace {

// World texts are rasterised at one of a few sizes near their size on screen, so that the cache
// does not fill with every size a moving camera passes through.
int WorldTextPixelSize(float pixelsOnScreen) {
  for (int size : {16, 24, 32, 48, 64, 96}) {
    if (pixelsOnScreen <= static_cast<float>(size)) return size;
  }
  return 128;
}

// Where the left edge of a line of `width` goes for an alignment about `anchor` in a box of
// `boxWidth` starting at the anchor (0 for world texts, which align about a point).
float AlignedLeft(TextAlign align, float anchor, float boxWidth, float width) {
  switch (align) {
    case TextAlign::Left:
      return anchor;
    case TextAlign::Right:
      return anchor + boxWidth - width;
    case TextAlign::Center:
      break;
  }
  return anchor + (boxWidth - width) * 0.5f;
}

// A camera-facing text stands upright in front of the face it labels, but a camera looking down
// sees that face lean towards it: the face would hide the top of the glyphs. The text's quad is
// moved towards the eye along the rays through its corners, by its own height: the same pixels on
// screen, tested at a depth its own block no longer reaches, while anything a text height or more
// in front still hides it. Never more than half the way, so it stays past the near plane.
float DepthPull(float depth, float textHeight) { return std::min(textHeight, 0.5f * depth); }

}  // namespace

void SpritePass::DrawWorldTexts(const std::vector<WorldText*>& texts, const FrameView& frame,
                                const SceneLighting& lighting, FontLibrary& fonts, TextTextureCache& textCache) {
  if (texts.empty() || !fonts.IsLoaded()) return;
  Begin(frame.viewProjection, frame.eye, &lighting);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  for (const WorldText* text : texts) {
    const Transform& transform = text->GetTransform();
    const Vec3 anchor = transform.Position();
    const float depth = frame.DepthOf(anchor);
    const Vec3 scale = glm::abs(transform.LossyScale());
    const float em = text->FontSize() * scale.y;
    if (!(depth > 1e-3f) || !(em > 0.0f) || !std::isfinite(em)) continue;
    // A generous box (every byte a wide glyph) keeps culling from clipping long texts.
    const float reach = em * (1.0f + static_cast<float>(text->Text().size())) * std::max(1.0f, scale.x / scale.y);
    if (!frame.MaySee(Bounds{anchor, Vec3(reach)})) continue;
    const int pixelSize = WorldTextPixelSize(em * frame.PixelsPerUnitAt(depth));
    const float unitsPerPixel = em / static_cast<float>(pixelSize);
    const float widthFactor = scale.y > 0.0f ? scale.x / scale.y : 1.0f;
    const std::vector<std::string> lines = SplitLines(text->Text());
    const float lineStep = fonts.LineSkip(pixelSize, text->Look().font) * unitsPerPixel;
    const float top = lineStep * static_cast<float>(lines.size()) * 0.5f;
    const float pull = DepthPull(depth, 2.0f * top);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const TextTextureCache::TextTexture texture = textCache.Get(lines[i], pixelSize, text->Look());
      if (texture.texture == 0) continue;
      const float width = static_cast<float>(texture.width) * unitsPerPixel * widthFactor;
      const float height = static_cast<float>(texture.height) * unitsPerPixel;
      const float left = AlignedLeft(text->Alignment(), 0.0f, 0.0f, width);
      // An outline grows the texture on every side; the glyphs stay where they were.
      const float lineTop = top - lineStep * static_cast<float>(i) + static_cast<float>(texture.padding) * unitsPerPixel;
      auto at = [&](float x, float y) { return frame.TowardsEye(anchor + frame.right * x + frame.up * y, pull); };
      m_batch.Add(texture.texture,
                  {{{at(left, lineTop), {0, 0}},
                    {at(left + width, lineTop), {1, 0}},
                    {at(left + width, lineTop - height), {1, 1}},
                    {at(left, lineTop - height), {0, 1}}}},
                  text->GetColor());
    }
  }
  m_batch.Flush();
}

void SpritePass::DrawOverlayText(const DrawItem2D& item, FontLibrary& fonts, TextTextureCache& textCache) {
  if (!(item.fontSize > 0.0f) || item.text.empty()) return;
  const int pixelSize = FontLibrary::PixelSizeFor(item.fontSize);
  const float scale = item.fontSize / static_cast<float>(pixelSize);
  const std::vector<std::string> lines = SplitLines(item.text);
  const float lineStep = fonts.LineSkip(pixelSize, item.look.font) * scale;
  const float total = lineStep * static_cast<float>(lines.size());
  const ScreenRect& box = item.rect;
  const float top = item.verticalCenter ? box.y + (box.height - total) * 0.5f : box.y;
  // At the rasterised size, whole pixels keep glyphs sharp.
  const bool snap = std::abs(scale - 1.0f) < 1e-4f;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TextTextureCache::TextTexture texture = textCache.Get(lines[i], pixelSize, item.look);
    if (texture.texture == 0) continue;
    const float width = static_cast<float>(texture.width) * scale;
    const float height = static_cast<float>(texture.height) * scale;
    // An outline grows the texture on every side; the glyphs stay where the layout put them.
    const float padding = static_cast<float>(texture.padding) * scale;
    float x = AlignedLeft(item.align, box.x - padding, box.width + 2.0f * padding, width);
    float y = top + lineStep * static_cast<float>(i) - padding;
    if (snap) {
      x = std::round(x);
      y = std::round(y);
    }
    m_batch.Add(texture.texture,
                {{{{x, y, 0}, {0, 0}}, {{x + width, y, 0}, {1, 0}}, {{x + width, y + height, 0}, {1, 1}},
                  {{x, y + height, 0}, {0, 1}}}},
                item.color);
  }
}

}  // namespace engine
