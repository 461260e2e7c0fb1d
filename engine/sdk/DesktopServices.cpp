/*
 * Builds the ad, analytics and attribution clients on one common time mode, binds them for the
 * rest of the program and drives them frame by frame. A frame step moves the shared wall clock
 * when simulated, then the clients in turn. Touches come in through the overlay function and
 * drawing goes out through the overlay source; both end at the ad client and use the same screen
 * size.
 */
#include "engine/sdk/DesktopServices.h"

#include "engine/core/Runtime.h"
#include "engine/input/TouchInput.h"
#include "engine/platform/Log.h"
#include "engine/sdk/ServiceClients.h"

namespace engine {
namespace {

void WarnIfLate(bool settled, const char* client) {
  if (settled) return;
  Log::Warning("[DesktopServices] {0} still had due answers after {1} s; they may arrive late", client,
               DesktopServices::kSettleTimeoutSeconds);
}

}  // namespace

DesktopServices::DesktopServices(const ServiceSettings& settings, Options options) {
  m_simulated = options.headless;
  const SdkWorker::TimeMode time = m_simulated ? SdkWorker::TimeMode::Simulated : SdkWorker::TimeMode::Real;
  const SdkClock clock = m_simulated ? m_wallClock.Reader() : SdkClock{};
  AdServiceSettings ads = settings.ads;
  // Only the copy is changed; the caller's settings keep their configured seed.
  if (options.seed) ads.seed = *options.seed;
  m_ads = std::make_unique<DesktopAdMediation>(std::move(ads),
                                               DesktopAdMediation::Options{options.headless, time});
  m_analytics = std::make_unique<DesktopAnalytics>(settings.analytics,
                                                   DesktopAnalytics::Options{options.dataDir, clock, time});
  m_attribution = std::make_unique<DesktopAttribution>(
      settings.attribution, DesktopAttribution::Options{options.dataDir, clock, time});
  // Bound only after all three exist: if making one throws, the destructor does not run, and an
  // earlier binding would be left pointing at a destroyed client.
  ServiceClients::BindAdMediation(m_ads.get());
  ServiceClients::BindAnalytics(m_analytics.get());
  ServiceClients::BindAttribution(m_attribution.get());
}

DesktopServices::~DesktopServices() {
  DetachTouchInput();
  // Each binding is cleared only if it is still ours. If a second DesktopServices has bound its
  // clients meanwhile, destroying this one leaves them bound.
  if (ServiceClients::AdMediation() == m_ads.get()) ServiceClients::BindAdMediation(nullptr);
  if (ServiceClients::Analytics() == m_analytics.get()) ServiceClients::BindAnalytics(nullptr);
  if (ServiceClients::Attribution() == m_attribution.get()) ServiceClients::BindAttribution(nullptr);
}

void DesktopServices::AdvanceFrame(double frameSeconds) {
  // Moved before the clients, so answers that run in this step read the new frame's time.
  if (m_simulated) m_wallClock.Advance(frameSeconds);
  m_ads->AdvanceFrame();
  // One client after the other, in a fixed order, so that their answers reach the dispatcher in
  // the same order in every run.
  WarnIfLate(m_ads->AdvanceTime(frameSeconds, kSettleTimeoutSeconds), "DesktopAdMediation");
  WarnIfLate(m_analytics->AdvanceTime(frameSeconds, kSettleTimeoutSeconds), "DesktopAnalytics");
  WarnIfLate(m_attribution->AdvanceTime(frameSeconds, kSettleTimeoutSeconds), "DesktopAttribution");
}

void DesktopServices::AdvanceFrame() {
  AdvanceFrame(Runtime::HasCurrent() ? Runtime::Current().Clock().unscaledDeltaTime : 0.0);
}

std::function<void(DrawList2D&)> DesktopServices::OverlaySource() {
  // The size is asked for at each draw, so a later attach or SetScreenSize takes effect without a
  // new source.
  return [this](DrawList2D& list) { m_ads->Draw(list, ScreenSize()); };
}

// An attached touch input wins over SetScreenSize. Drawing and tap handling both come here, so ads
// are hit where they are drawn.
Vec2 DesktopServices::ScreenSize() const { return m_touch ? m_touch->ScreenSize() : m_screenSize; }

bool DesktopServices::HandleTap(Vec2 point) { return m_ads->HandleTap(point, ScreenSize()); }

void DesktopServices::AttachTouchInput(TouchInput& input) {
  // Takes the overlay off the previous input, which would otherwise keep a function that points to
  // this object.
  DetachTouchInput();
  m_touch = &input;
  // A shown interstitial takes every touch, also the one that closes it; banner taps are seen
  // before the UI too, and a tap beside the banner goes on to the UI.
  input.SetOverlay([this](const std::vector<Touch>& touches) {
    // Read before the taps are handled, because one of them may close the interstitial and make
    // the later check false.
    const bool shownBefore = m_ads->IsInterstitialShowing();
    for (const Touch& touch : touches) {
      // Only the start of a touch counts as a tap, so a finger that moves or lifts does not tap
      // again.
      if (touch.phase == TouchPhase::Began) HandleTap(touch.position);
    }
    return shownBefore || m_ads->IsInterstitialShowing();
  });
}

void DesktopServices::DetachTouchInput() {
  if (!m_touch) return;
  m_touch->SetOverlay({});
  m_touch = nullptr;
}

}  // namespace engine
