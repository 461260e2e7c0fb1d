#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Math.h"
#include "engine/platform/Listener.h"
#include "engine/render/DrawList2D.h"
#include "engine/sdk/DesktopAdMediation.h"
#include "engine/sdk/DesktopAnalytics.h"
#include "engine/sdk/DesktopAttribution.h"
#include "engine/sdk/ServiceSettings.h"
#include "engine/sdk/SimulatedWallClock.h"

namespace engine {

class TouchInput;

// The three desktop client libraries, made from the services' configuration and bound in
// ServiceClients for the game's adapters. The app makes one at start-up and, while it lives:
//   runtime.AddFrameStartPump([&] { services.AdvanceFrame(runtime.Clock().unscaledDeltaTime); });
//   renderer overlay source: services.OverlaySource()   (drawn last, over the UI)
//   services.AttachTouchInput(touchInput);               (or call HandleTap itself)
// It must outlive every frame that runs those hooks.
//
// Headless, the clients' delays (initialisation, dependency check, ad loads, prompt...) count in
// the frames' simulated time, and each frame step waits until the answers then due have run, so an
// answer reaches the main-thread dispatcher on the same frame whatever the machine's speed: the
// next frame's drain delivers it. Their wall clock is simulated too (SimulatedWallClock).
// Windowed, delays and times are real.
class DesktopServices {
 public:
  // The longest a frame step waits for one client's due answers before it logs and goes on.
  static constexpr double kSettleTimeoutSeconds = 30.0;

  struct Options {
    bool headless = true;               // shown interstitials close by themselves; simulated delays
    std::optional<std::uint32_t> seed;  // replaces the configured ad seed (the run's --seed)
    std::filesystem::path dataDir;      // empty: Paths::PersistentDataDir()
  };

  // Makes the clients and binds them.
  DesktopServices(const ServiceSettings& settings, Options options);
  // Unbinds the clients it bound and leaves the touch input.
  ~DesktopServices();
  DesktopServices(const DesktopServices&) = delete;
  DesktopServices& operator=(const DesktopServices&) = delete;

  DesktopAdMediation& Ads() { return *m_ads; }
  DesktopAnalytics& Analytics() { return *m_analytics; }
  DesktopAttribution& Attribution() { return *m_attribution; }

  // Once per frame, at its start, with the frame's unscaled seconds: counts the frames of a shown
  // interstitial; headless, also moves the clients' clocks on and waits (bounded) until every
  // answer then due has run, each client in turn.
  void AdvanceFrame(double frameSeconds);
  // The same with the current runtime's unscaled frame time (none without a runtime).
  void AdvanceFrame();
  // The renderer's overlay source: banners, then a shown interstitial. Valid while this lives.
  std::function<void(DrawList2D&)> OverlaySource();
  // A tap at a screen point; true when an ad took it.
  bool HandleTap(Vec2 point);
  // Routes every touch that begins to HandleTap, as the touch input's overlay: while an
  // interstitial is shown no touch reaches the UI or the game. The touch input must outlive this
  // object or be left first.
  void AttachTouchInput(TouchInput& input);
  void DetachTouchInput();
  // The screen size used while no touch input is attached (default 1080 x 1920).
  void SetScreenSize(Vec2 size) { m_screenSize = size; }
  Vec2 ScreenSize() const;

 private:
  SimulatedWallClock m_wallClock;  // first: outlives the clients that read it
  bool m_simulated = false;
  std::unique_ptr<DesktopAdMediation> m_ads;
  std::unique_ptr<DesktopAnalytics> m_analytics;
  std::unique_ptr<DesktopAttribution> m_attribution;
  TouchInput* m_touch = nullptr;
  Vec2 m_screenSize{1080.0f, 1920.0f};
};

}  // namespace engine
