#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/scene/Color.h"

namespace engine {

// Where the parts of the stand-in's ads sit on a screen of a given size (pixels, y down).
struct InterstitialLayout {
  ScreenRect screen;    // the full-screen backdrop
  ScreenRect creative;  // the ad itself; a tap on it is a click
  ScreenRect close;     // the close control at the top right

  static InterstitialLayout For(Vec2 screenSize);
};

// The banner strip: full width at the bottom of the screen, 320:50 like a phone banner.
ScreenRect BannerStripRect(Vec2 screenSize);

// What the overlay shows of an ad.
struct AdOverlayContent {
  std::string networkName;
  bool personalised = true;  // false while the user's do-not-sell choice is set
};

// Draws a shown interstitial: backdrop, creative, its texts and the close control.
void DrawInterstitialOverlay(DrawList2D& list, Vec2 screenSize, const AdOverlayContent& content);
// Draws a visible banner: the strip in its background colour, and the creative once loaded.
void DrawBannerStrip(DrawList2D& list, Vec2 screenSize, const Color& background, bool loaded,
                     const AdOverlayContent& content);

// The marker text shown on ads that may use personal data; absent from non-personalised ads.
inline constexpr const char* kPersonalisedMarker = "Personalised ad";

}  // namespace engine
