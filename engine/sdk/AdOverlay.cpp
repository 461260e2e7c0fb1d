/*
 * Lays out and draws the full-screen ad and the banner strip as quads and texts appended to a draw
 * list. Every size derives from the screen size, mostly from its width, so the ads scale with the
 * display. The rectangles come from InterstitialLayout::For and BannerStripRect, which the drawing
 * functions call themselves, so other callers of these two get the same geometry as is drawn.
 * Nothing is kept between calls. Elements are added back to front: backgrounds first, then the
 * little scene, then texts and controls.
 */
#include "engine/sdk/AdOverlay.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr Color kBackdrop{0.02f, 0.03f, 0.08f, 0.88f};
constexpr Color kSky{0.36f, 0.72f, 0.98f, 1.0f};
constexpr Color kGrass{0.46f, 0.86f, 0.32f, 1.0f};
constexpr Color kTrack{0.45f, 0.47f, 0.58f, 1.0f};
constexpr Color kCardShade{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Color kButton{1.0f, 0.80f, 0.16f, 1.0f};
constexpr Color kButtonText{0.20f, 0.12f, 0.02f, 1.0f};
constexpr Color kBadge{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Color kCloseButton{0.08f, 0.08f, 0.10f, 0.85f};
constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kBannerTitle{0.12f, 0.14f, 0.22f, 1.0f};
constexpr Color kBannerTagline{0.36f, 0.40f, 0.48f, 1.0f};
constexpr TextLook kTitleLook{FontStyle::Display, true};
constexpr TextLook kButtonLook{FontStyle::Display, false};
// The blocks of the card's little scene: where they stand (fractions of the track) and colours.
constexpr std::array<Color, 3> kBlockColors{{{0.91f, 0.33f, 0.24f, 1.0f},
                                              {0.96f, 0.55f, 0.16f, 1.0f},
                                              {0.78f, 0.20f, 0.48f, 1.0f}}};

// Moves each edge inwards by dx or dy; negative amounts grow the rectangle instead. The size stops
// at zero: a width of 10 with dx 6 gives 0, not -2, though x still moves by 6.
ScreenRect Inset(const ScreenRect& rect, float dx, float dy) {
  return {rect.x + dx, rect.y + dy, std::max(0.0f, rect.width - 2 * dx),
          std::max(0.0f, rect.height - 2 * dy)};
}

// A part of `rect` given in fractions of its size.
ScreenRect Part(const ScreenRect& rect, float x, float y, float width, float height) {
  return {rect.x + rect.width * x, rect.y + rect.height * y, rect.width * width, rect.height * height};
}

// The card's picture: sky, grass, a track running up the middle, a row of numbered blocks.
void DrawGameScene(DrawList2D& list, const ScreenRect& picture) {
  list.AddQuad(Part(picture, 0, 0, 1, 0.42f), kSky);
  list.AddQuad(Part(picture, 0, 0.42f, 1, 0.58f), kGrass);
  list.AddQuad(Part(picture, 0.22f, 0.42f, 0.56f, 0.58f), kTrack);
  // The loop below runs over kBlockColors and indexes this array too, so both need the same number
  // of entries.
  const char* numbers[] = {"35", "120", "60"};
  for (std::size_t i = 0; i < kBlockColors.size(); ++i) {
    // Blocks start at 0.25, 0.42 and 0.59 of the width and are 0.15 wide, so the row ends at 0.74
    // and stays within the track, which spans 0.22 to 0.78.
    const ScreenRect block = Part(picture, 0.25f + 0.17f * static_cast<float>(i), 0.5f, 0.15f, 0.13f);
    list.AddQuad(block, kBlockColors[i]);
    list.AddText(block, numbers[i], block.height * 0.55f, kText, TextAlign::Center, true, kTitleLook);
  }
}

void DrawPersonalisedMarker(DrawList2D& list, const ScreenRect& area, float fontSize, const Color& color,
                            const AdOverlayContent& content) {
  if (content.personalised) list.AddText(area, kPersonalisedMarker, fontSize, color, TextAlign::Left);
}

}  // namespace

InterstitialLayout InterstitialLayout::For(Vec2 screenSize) {
  InterstitialLayout layout;
  layout.screen = {0, 0, screenSize.x, screenSize.y};
  const float margin = screenSize.x * 0.06f;
  // Big enough for a thumb: a tenth of the width, and never under 48 pixels.
  const float closeSize = std::max(48.0f, screenSize.x * 0.1f);
  // On a 1000 x 2000 screen the margin is 60 and the control 100, which puts it at x 870, y 30.
  // The creative then starts at y 160 and measures 880 x 1780, so it lies wholly below the close
  // control and the two tap areas do not overlap.
  layout.close = {screenSize.x - margin * 0.5f - closeSize, margin * 0.5f, closeSize, closeSize};
  const float top = layout.close.y + closeSize + margin * 0.5f;
  // The clamps keep a very small screen from giving the creative a negative size.
  layout.creative = {margin, top, std::max(0.0f, screenSize.x - 2 * margin),
                     std::max(0.0f, screenSize.y - top - margin)};
  return layout;
}

ScreenRect BannerStripRect(Vec2 screenSize) {
  // The height follows from the width alone: a screen 1080 wide gets a strip 168.75 high.
  const float height = screenSize.x * 50.0f / 320.0f;
  return {0, screenSize.y - height, screenSize.x, height};
}

void DrawInterstitialOverlay(DrawList2D& list, Vec2 screenSize, const AdOverlayContent& content) {
  const InterstitialLayout layout = InterstitialLayout::For(screenSize);
  const ScreenRect& card = layout.creative;
  // The base for the text sizes and small gaps; the floor of 16 applies to screens narrower than
  // 320.
  const float unit = std::max(16.0f, screenSize.x * 0.05f);
  list.AddQuad(layout.screen, kBackdrop);
  // The negative inset makes the shade stick out 0.15 units on each side of the card, so it shows
  // as a rim once the card is drawn over it.
  list.AddQuad(Inset(card, -unit * 0.15f, -unit * 0.15f), kCardShade);
  DrawGameScene(list, Part(card, 0, 0, 1, 0.62f));
  list.AddQuad(Part(card, 0, 0.62f, 1, 0.38f), Color{0.10f, 0.13f, 0.24f, 1.0f});
  const HouseAdContent& ad = content.houseAd;
  list.AddText(Part(card, 0.05f, 0.05f, 0.9f, 0.2f), ad.title, unit * 2.6f, kText, TextAlign::Center, true,
               kTitleLook);
  list.AddText(Part(card, 0.06f, 0.66f, 0.88f, 0.1f), ad.tagline, unit * 0.9f, kText);
  const ScreenRect button = Part(card, 0.18f, 0.8f, 0.64f, 0.12f);
  list.AddQuad(button, kButton);
  list.AddText(button, ad.callToAction, button.height * 0.5f, kButtonText, TextAlign::Center, true, kButtonLook);
  // The badge is one unit high and starts 1.5 units above the card's bottom edge, leaving half a
  // unit free beneath it.
  const ScreenRect badge{card.x + unit * 0.4f, card.y + card.height - unit * 1.5f, unit * 1.6f, unit};
  list.AddQuad(badge, kBadge);
  list.AddText(badge, "Ad", unit * 0.7f, kText);
  DrawPersonalisedMarker(list, {badge.x + badge.width + unit * 0.4f, badge.y, card.width * 0.6f, unit},
                         unit * 0.6f, kText, content);
  list.AddQuad(layout.close, kCloseButton);
  list.AddText(layout.close, "X", layout.close.height * 0.55f, kText, TextAlign::Center, true, kButtonLook);
}

void DrawBannerStrip(DrawList2D& list, Vec2 screenSize, const Color& background, bool loaded,
                     const AdOverlayContent& content) {
  // A banner without a creative takes no room on a real phone either.
  if (!loaded) return;
  const ScreenRect strip = BannerStripRect(screenSize);
  list.AddQuad(strip, background);
  const float pad = strip.height * 0.12f;
  // A square as high as the strip less its padding: in a strip 50 high the pad is 6 and the icon
  // 38 x 38.
  const ScreenRect icon{strip.x + pad, strip.y + pad, strip.height - 2 * pad, strip.height - 2 * pad};
  DrawGameScene(list, icon);
  const HouseAdContent& ad = content.houseAd;
  const float textLeft = icon.x + icon.width + pad;
  const ScreenRect button{strip.x + strip.width * 0.74f, strip.y + strip.height * 0.25f, strip.width * 0.23f,
                          strip.height * 0.5f};
  // The text gets what is left between icon and button, one pad clear of each. On a screen 320
  // wide it runs from 50 to 230.8, and the button starts at 236.8.
  const float textWidth = button.x - textLeft - pad;
  list.AddText({textLeft, strip.y + strip.height * 0.14f, textWidth, strip.height * 0.38f}, ad.title,
               strip.height * 0.34f, kBannerTitle, TextAlign::Left, true, kButtonLook);
  list.AddText({textLeft, strip.y + strip.height * 0.5f, textWidth, strip.height * 0.3f}, ad.tagline,
               strip.height * 0.2f, kBannerTagline, TextAlign::Left);
  list.AddQuad(button, kButton);
  list.AddText(button, ad.callToAction, button.height * 0.42f, kButtonText, TextAlign::Center, true, kButtonLook);
  // The marker takes the top 0.22 of the strip, and the button starts at 0.25, so the two do not
  // collide.
  DrawPersonalisedMarker(list, {strip.x + strip.width - pad - strip.width * 0.2f, strip.y, strip.width * 0.2f,
                                strip.height * 0.22f},
                         strip.height * 0.14f, kBannerTagline, content);
}

}  // namespace engine
