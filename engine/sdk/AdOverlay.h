#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/scene/Color.h"
#include "engine/sdk/ServiceSettings.h"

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
  HouseAdContent houseAd;    // what the creatives advertise
};

// Draws a shown interstitial: backdrop, the house ad's card (a little scene of the game, its
// title, tagline and call to action), an "Ad" badge and the close control.
void DrawInterstitialOverlay(DrawList2D& list, Vec2 screenSize, const AdOverlayContent& content);
// Draws a visible banner once its creative has loaded: the strip in its background colour with
// the house ad's icon, title, tagline and button. Nothing at all while none is loaded.
void DrawBannerStrip(DrawList2D& list, Vec2 screenSize, const Color& background, bool loaded,
                     const AdOverlayContent& content);

// The marker text shown on ads that may use personal data; absent from non-personalised ads.
inline constexpr const char* kPersonalisedMarker = "Personalised ad";

}  // namespace engine
