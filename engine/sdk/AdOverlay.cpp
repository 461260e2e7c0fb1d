#include "engine/sdk/AdOverlay.h"

#include <algorithm>

namespace engine {
namespace {

constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.85f};
constexpr Color kCreative{0.18f, 0.36f, 0.78f, 1.0f};
constexpr Color kCloseButton{0.1f, 0.1f, 0.1f, 0.9f};
constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kBannerCreative{0.95f, 0.62f, 0.1f, 1.0f};
constexpr Color kBannerText{0.1f, 0.1f, 0.1f, 1.0f};

ScreenRect Inset(const ScreenRect& rect, float dx, float dy) {
  return {rect.x + dx, rect.y + dy, std::max(0.0f, rect.width - 2 * dx),
          std::max(0.0f, rect.height - 2 * dy)};
}

}  // namespace

InterstitialLayout InterstitialLayout::For(Vec2 screenSize) {
  InterstitialLayout layout;
  layout.screen = {0, 0, screenSize.x, screenSize.y};
  const float margin = screenSize.x * 0.06f;
  // Big enough for a thumb: a tenth of the width, and never under 48 pixels.
  const float closeSize = std::max(48.0f, screenSize.x * 0.1f);
  layout.close = {screenSize.x - margin * 0.5f - closeSize, margin * 0.5f, closeSize, closeSize};
  const float top = layout.close.y + closeSize + margin * 0.5f;
  layout.creative = {margin, top, std::max(0.0f, screenSize.x - 2 * margin),
                     std::max(0.0f, screenSize.y - top - margin)};
  return layout;
}

ScreenRect BannerStripRect(Vec2 screenSize) {
  const float height = screenSize.x * 50.0f / 320.0f;
  return {0, screenSize.y - height, screenSize.x, height};
}

void DrawInterstitialOverlay(DrawList2D& list, Vec2 screenSize, const AdOverlayContent& content) {
  const InterstitialLayout layout = InterstitialLayout::For(screenSize);
  const float fontSize = std::max(16.0f, screenSize.x * 0.05f);
  list.AddQuad(layout.screen, kBackdrop);
  list.AddQuad(layout.creative, kCreative);
  list.AddText(Inset(layout.creative, fontSize, fontSize), "Test ad", fontSize * 2, kText);
  const ScreenRect footer{layout.creative.x, layout.creative.y + layout.creative.height - fontSize * 3,
                          layout.creative.width, fontSize * 2};
  list.AddText(footer, content.networkName, fontSize, kText);
  if (content.personalised) {
    const ScreenRect corner{layout.creative.x + fontSize * 0.5f, layout.creative.y + fontSize * 0.5f,
                            layout.creative.width - fontSize, fontSize * 1.5f};
    list.AddText(corner, kPersonalisedMarker, fontSize * 0.7f, kText, TextAlign::Left);
  }
  list.AddQuad(layout.close, kCloseButton);
  list.AddText(layout.close, "X", layout.close.height * 0.6f, kText);
}

void DrawBannerStrip(DrawList2D& list, Vec2 screenSize, const Color& background, bool loaded,
                     const AdOverlayContent& content) {
  const ScreenRect strip = BannerStripRect(screenSize);
  list.AddQuad(strip, background);
  if (!loaded) return;
  const ScreenRect creative = Inset(strip, strip.width * 0.02f, strip.height * 0.1f);
  list.AddQuad(creative, kBannerCreative);
  const float fontSize = creative.height * 0.4f;
  list.AddText(creative, "Test banner - " + content.networkName, fontSize, kBannerText);
  if (content.personalised) {
    const ScreenRect corner{creative.x + fontSize * 0.3f, creative.y, creative.width * 0.5f, fontSize};
    list.AddText(corner, kPersonalisedMarker, fontSize * 0.6f, kBannerText, TextAlign::Left);
  }
}

}  // namespace engine
