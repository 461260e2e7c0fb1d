/*
 * Plays the part of an ad service on the desktop, with outcomes drawn from seeded plans. A load
 * request changes state under m_mutex and posts a job to m_worker; once the latency has passed,
 * that job settles the state and posts the listener calls as a further job. InitializeSdk has to
 * finish before loads can succeed. An interstitial goes from empty through loading and ready to
 * showing, then back to empty, while a banner keeps reloading on a timer. Methods ending in Locked
 * expect the caller to hold m_mutex, which is not recursive.
 */
#include "engine/sdk/DesktopAdMediation.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr const char* kInterstitialFormat = "INTER";
constexpr const char* kBannerFormat = "BANNER";

// A second stream for banners, so that banner refreshes never shift the interstitial outcomes.
std::uint32_t BannerSeed(std::uint32_t seed) { return seed ^ 0x9E3779B9u; }

// Returns false when the id is not in this list, which lets RemoveListener go on to the next one.
// Erasing keeps the remaining listeners in the order they were added.
template <class Subscriptions>
bool RemoveFrom(Subscriptions& subscriptions, ListenerId id) {
  auto it = std::find_if(subscriptions.begin(), subscriptions.end(),
                         [id](const auto& entry) { return entry.id == id; });
  if (it == subscriptions.end()) return false;
  subscriptions.erase(it);
  return true;
}

}  // namespace

// The plans read m_settings and not the parameter, which has been moved from by then. This relies
// on m_settings being declared before the plans in the class, since members are initialised in
// declaration order.
DesktopAdMediation::DesktopAdMediation(AdServiceSettings settings, Options options)
    : m_settings(std::move(settings)),
      m_options(options),
      m_interstitialPlan(m_settings.interstitial, m_settings.seed),
      m_bannerPlan(m_settings.banner, BannerSeed(m_settings.seed)),
      m_worker("DesktopAdMediation", options.time) {}

DesktopAdMediation::~DesktopAdMediation() = default;

// --- Listeners -------------------------------------------------------------------------------

ListenerId DesktopAdMediation::AddInitializedListener(InitializedCallback callback) {
  // Empty callbacks are turned away here because FinishInitialize calls its targets without
  // testing them.
  if (!callback) return kNoListener;
  std::lock_guard lock(m_mutex);
  // One counter numbers all three listener lists, so an id belongs to at most one of them.
  const ListenerId id = detail::s_nextListenerId.fetch_add(1);
  m_initializedListeners.push_back({id, std::move(callback)});
  return id;
}

// Single callbacks inside events may be left empty: each one is tested just before it is called.
ListenerId DesktopAdMediation::AddInterstitialListener(InterstitialEvents events) {
  std::lock_guard lock(m_mutex);
  const ListenerId id = detail::s_nextListenerId.fetch_add(1);
  m_interstitialListeners.push_back({id, std::move(events)});
  return id;
}

ListenerId DesktopAdMediation::AddBannerListener(BannerEvents events) {
  std::lock_guard lock(m_mutex);
  const ListenerId id = detail::s_nextListenerId.fetch_add(1);
  m_bannerListeners.push_back({id, std::move(events)});
  return id;
}

// Stops at the first list that held the id. Jobs already posted carry their own copies of the
// callbacks, so a removed listener can still be called by those.
bool DesktopAdMediation::RemoveListener(ListenerId id) {
  std::lock_guard lock(m_mutex);
  return RemoveFrom(m_initializedListeners, id) || RemoveFrom(m_interstitialListeners, id) ||
         RemoveFrom(m_bannerListeners, id);
}

// Copies the callbacks while the lock is held and calls them later from a job that does not take
// m_mutex. A listener can therefore call back into this class, and the list may change before the
// job runs. Who gets an event is settled when it is posted, not when it is delivered.
template <class Invoke>
void DesktopAdMediation::PostToInterstitialListenersLocked(Invoke invoke) {
  std::vector<InterstitialEvents> targets;
  for (const auto& subscription : m_interstitialListeners) targets.push_back(subscription.events);
  m_worker.Post([targets = std::move(targets), invoke = std::move(invoke)] {
    for (const InterstitialEvents& events : targets) invoke(events);
  });
}

template <class Invoke>
void DesktopAdMediation::PostToBannerListenersLocked(Invoke invoke) {
  std::vector<BannerEvents> targets;
  for (const auto& subscription : m_bannerListeners) targets.push_back(subscription.events);
  m_worker.Post([targets = std::move(targets), invoke = std::move(invoke)] {
    for (const BannerEvents& events : targets) invoke(events);
  });
}

// --- Initialisation ---------------------------------------------------------------------------

void DesktopAdMediation::SetSdkKey(const std::string& sdkKey) {
  std::lock_guard lock(m_mutex);
  m_sdkKey = sdkKey;
}

void DesktopAdMediation::InitializeSdk() {
  std::lock_guard lock(m_mutex);
  if (m_sdkKey.empty()) {
    Log::Error("[DesktopAdMediation] the SDK key is missing: the SDK stays uninitialised");
    return;
  }
  // m_initializing stays set after initialisation ends, so FinishInitialize is posted once at most
  // and listeners hear of it once.
  if (m_initializing || m_initialized) return;
  m_initializing = true;
  m_worker.Post([this] { FinishInitialize(); }, m_settings.initializeDelaySeconds);
}

// Runs on the worker. The callbacks and the configuration are copied under the lock and used after
// it is released, because a callback may well start a load, which takes m_mutex again. Listeners
// added after the copy are not called.
void DesktopAdMediation::FinishInitialize() {
  std::vector<InitializedCallback> targets;
  AdSdkConfiguration configuration;
  {
    std::lock_guard lock(m_mutex);
    m_initialized = true;
    // Filled in only now: until this point Configuration() returns the default values.
    m_configuration.countryCode = m_settings.countryCode;
    configuration = m_configuration;
    for (const auto& subscription : m_initializedListeners) targets.push_back(subscription.events);
  }
  for (const InitializedCallback& callback : targets) callback(configuration);
}

bool DesktopAdMediation::IsInitialized() const {
  std::lock_guard lock(m_mutex);
  return m_initialized;
}

AdSdkConfiguration DesktopAdMediation::Configuration() const {
  std::lock_guard lock(m_mutex);
  return m_configuration;
}

// Takes effect with the next Draw, which reads the choice afresh through ContentLocked.
void DesktopAdMediation::SetDoNotSell(bool doNotSell) {
  std::lock_guard lock(m_mutex);
  m_doNotSell = doNotSell;
}

bool DesktopAdMediation::IsDoNotSell() const {
  std::lock_guard lock(m_mutex);
  return m_doNotSell;
}

// Leaves the placement unset; ShowInterstitial fills it in on its own copy.
AdInfo DesktopAdMediation::MakeAdInfoLocked(const std::string& adUnitId, const char* format,
                                            const AdFormatBehaviour& behaviour) {
  AdInfo ad;
  ad.adUnitIdentifier = adUnitId;
  ad.adFormat = format;
  ad.networkName = m_settings.networkName;
  // Interstitials and banners share the counter. It starts at 0 and is raised before use, so the
  // first ad loaded is "desktop-creative-1", and if a banner loads next it gets
  // "desktop-creative-2".
  ad.creativeIdentifier = "desktop-creative-" + std::to_string(++m_creativeCount);
  ad.revenue = behaviour.revenue;
  return ad;
}

// --- Interstitials ----------------------------------------------------------------------------

void DesktopAdMediation::LoadInterstitial(const std::string& adUnitId) {
  std::lock_guard lock(m_mutex);
  // Creates the unit as Empty on first use. The request is counted before the check below, so
  // refused requests show up in LoadRequestCount.
  InterstitialUnit& unit = m_interstitials[adUnitId];
  ++unit.loadRequests;
  if (unit.state == UnitState::Loading) {
    Log::Info("[DesktopAdMediation] an interstitial load is already running for this ad unit");
    return;
  }
  // Drawn at request time and even when the next line overrides it, so the outcomes follow the
  // order of accepted requests and do not depend on worker timing or on when initialisation ended.
  AdOutcome outcome = m_interstitialPlan.NextLoad();
  if (!m_initialized || adUnitId.empty()) outcome = AdOutcome{false, AdErrorCode::Unspecified};
  // A unit that was Ready stops being ready here, until the new load is answered.
  unit.state = UnitState::Loading;
  m_worker.Post([this, adUnitId, outcome] { FinishInterstitialLoad(adUnitId, outcome); },
                m_settings.interstitial.loadLatencySeconds);
}

void DesktopAdMediation::FinishInterstitialLoad(const std::string& adUnitId, AdOutcome outcome) {
  std::lock_guard lock(m_mutex);
  InterstitialUnit& unit = m_interstitials[adUnitId];
  // Only a unit still waiting for its load takes the outcome; in another state the answer must not
  // overwrite what happened since.
  if (unit.state != UnitState::Loading) return;
  if (outcome.success) {
    unit.state = UnitState::Ready;
    unit.ad = MakeAdInfoLocked(adUnitId, kInterstitialFormat, m_settings.interstitial);
    PostToInterstitialListenersLocked([adUnitId, ad = unit.ad](const InterstitialEvents& events) {
      if (events.onLoaded) events.onLoaded(adUnitId, ad);
    });
    return;
  }
  unit.state = UnitState::Empty;
  const AdErrorInfo error{
      outcome.code, m_initialized ? "the stand-in's outcome for this load" : "the SDK is not initialised"};
  PostToInterstitialListenersLocked([adUnitId, error](const InterstitialEvents& events) {
    if (events.onLoadFailed) events.onLoadFailed(adUnitId, error);
  });
}

// Looks up with find, so asking about an unknown unit gives false and adds no entry.
bool DesktopAdMediation::IsInterstitialReady(const std::string& adUnitId) const {
  std::lock_guard lock(m_mutex);
  auto found = m_interstitials.find(adUnitId);
  return found != m_interstitials.end() && found->second.state == UnitState::Ready;
}

void DesktopAdMediation::ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                                          const std::string& /*customData*/) {
  std::lock_guard lock(m_mutex);
  InterstitialUnit& unit = m_interstitials[adUnitId];
  // The placement goes into a copy, so unit.ad stays as it was loaded and a later show starts
  // without an old placement.
  AdInfo ad = unit.ad;
  ad.placement = placement;
  // The order decides which error is reported: while an interstitial is up, even a unit that is
  // not ready gets FullscreenAdAlreadyShowing. Both refusals return before NextDisplay, so they
  // use up no planned outcome and leave the unit's state alone.
  if (m_shown) return FailDisplayLocked(adUnitId, AdErrorCode::FullscreenAdAlreadyShowing, ad);
  if (unit.state != UnitState::Ready)
    return FailDisplayLocked(adUnitId, AdErrorCode::FullscreenAdNotReady, ad);
  const AdOutcome outcome = m_interstitialPlan.NextDisplay();
  if (!outcome.success) {
    unit.state = UnitState::Empty;  // a failed show uses the ad up
    return FailDisplayLocked(adUnitId, outcome.code, ad);
  }
  unit.state = UnitState::Showing;
  m_shown = ShownInterstitial{adUnitId, ad, 0};
  // One job makes both calls, so a listener hears of the display before the revenue.
  PostToInterstitialListenersLocked([adUnitId, ad](const InterstitialEvents& events) {
    if (events.onDisplayed) events.onDisplayed(adUnitId, ad);
    if (events.onRevenuePaid) events.onRevenuePaid(adUnitId, ad);
  });
}

// Only reports the failure. Whether the ad is used up is decided by the caller before this call.
void DesktopAdMediation::FailDisplayLocked(const std::string& adUnitId, AdErrorCode code, const AdInfo& ad) {
  const AdErrorInfo error{code, "the interstitial could not be shown"};
  PostToInterstitialListenersLocked([adUnitId, error, ad](const InterstitialEvents& events) {
    if (events.onDisplayFailed) events.onDisplayFailed(adUnitId, error, ad);
  });
}

void DesktopAdMediation::CloseInterstitialLocked() {
  if (!m_shown) return;
  // Moving out of the optional leaves it engaged, so the reset below is what marks the screen as
  // free again.
  const ShownInterstitial shown = std::move(*m_shown);
  m_shown.reset();
  // The ad is spent: the unit needs a new load before it can be shown again.
  m_interstitials[shown.adUnitId].state = UnitState::Empty;
  PostToInterstitialListenersLocked([shown](const InterstitialEvents& events) {
    if (events.onHidden) events.onHidden(shown.adUnitId, shown.ad);
  });
}

bool DesktopAdMediation::IsInterstitialShowing() const {
  std::lock_guard lock(m_mutex);
  return m_shown.has_value();
}

int DesktopAdMediation::LoadRequestCount(const std::string& adUnitId) const {
  std::lock_guard lock(m_mutex);
  auto found = m_interstitials.find(adUnitId);
  return found == m_interstitials.end() ? 0 : found->second.loadRequests;
}

// --- Banners ------------------------------------------------------------------------------------

void DesktopAdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  std::lock_guard lock(m_mutex);
  // Tested before the lookup below, which would create the entry.
  if (m_banners.count(adUnitId)) {
    Log::Warning("[DesktopAdMediation] a banner already exists for this ad unit; the request is ignored");
    return;
  }
  BannerUnit& banner = m_banners[adUnitId];
  banner.view.position = position;
  // Loading starts at once although a new banner is hidden until ShowBanner.
  StartBannerLoadLocked(adUnitId, banner);
}

void DesktopAdMediation::StartBannerLoadLocked(const std::string& adUnitId, BannerUnit& banner) {
  AdOutcome outcome = m_bannerPlan.NextLoad();
  if (!m_initialized || adUnitId.empty()) outcome = AdOutcome{false, AdErrorCode::Unspecified};
  // The newest load owns the banner. Creation raises the number from 0 to 1 and the first refresh
  // to 2; from then on a job that still carries 1 finds a mismatch and does nothing.
  const std::uint64_t generation = ++banner.loadGeneration;
  m_worker.Post([this, adUnitId, generation, outcome] { FinishBannerLoad(adUnitId, generation, outcome); },
                m_settings.banner.loadLatencySeconds);
}

void DesktopAdMediation::FinishBannerLoad(const std::string& adUnitId, std::uint64_t generation,
                                          AdOutcome outcome) {
  std::lock_guard lock(m_mutex);
  auto found = m_banners.find(adUnitId);
  if (found == m_banners.end() || found->second.loadGeneration != generation) return;
  BannerUnit& banner = found->second;
  if (outcome.success) {
    // A new creative replaces the old one; a failed refresh keeps showing the old one.
    banner.view.loaded = true;
    // Revenue is counted once for each creative, so a fresh one starts uncounted.
    banner.impressionCounted = false;
    banner.ad = MakeAdInfoLocked(adUnitId, kBannerFormat, m_settings.banner);
    PostToBannerListenersLocked([adUnitId, ad = banner.ad](const BannerEvents& events) {
      if (events.onLoaded) events.onLoaded(adUnitId, ad);
    });
    // A hidden banner waits for ShowBanner to count it. This comes after the onLoaded post, so the
    // load is queued ahead of the revenue.
    if (banner.view.visible) CountBannerImpressionLocked(adUnitId, banner);
  } else {
    const AdErrorInfo error{outcome.code, "the stand-in's outcome for this banner load"};
    PostToBannerListenersLocked([adUnitId, error](const BannerEvents& events) {
      if (events.onLoadFailed) events.onLoadFailed(adUnitId, error);
    });
  }
  // Failed loads are refreshed too, which makes the timer their retry. It starts when a load ends,
  // so with a refresh of 30 s and a latency of 1 s the answers come 31 s apart. Zero or less turns
  // refreshing off.
  if (m_settings.bannerRefreshSeconds > 0.0) {
    m_worker.Post(
        [this, adUnitId, generation] {
          // This body runs as a later job, when the outer lock is gone, so it has to take the
          // mutex itself and look the banner up again.
          std::lock_guard refreshLock(m_mutex);
          auto again = m_banners.find(adUnitId);
          if (again != m_banners.end() && again->second.loadGeneration == generation) {
            StartBannerLoadLocked(adUnitId, again->second);
          }
        },
        m_settings.bannerRefreshSeconds);
  }
}

// Reached from both a finished load and a show, whichever completes the pair of loaded and
// visible. Hiding and showing the same creative again pays nothing more.
void DesktopAdMediation::CountBannerImpressionLocked(const std::string& adUnitId, BannerUnit& banner) {
  if (banner.impressionCounted || !banner.view.loaded) return;
  banner.impressionCounted = true;
  PostToBannerListenersLocked([adUnitId, ad = banner.ad](const BannerEvents& events) {
    if (events.onRevenuePaid) events.onRevenuePaid(adUnitId, ad);
  });
}

void DesktopAdMediation::SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) {
  std::lock_guard lock(m_mutex);
  auto found = m_banners.find(adUnitId);
  if (found == m_banners.end()) {
    Log::Warning("[DesktopAdMediation] SetBannerBackgroundColor: no banner was created for this ad unit");
    return;
  }
  found->second.view.background = color;
}

void DesktopAdMediation::ShowBanner(const std::string& adUnitId) {
  SetBannerVisible(adUnitId, true, "ShowBanner");
}

void DesktopAdMediation::HideBanner(const std::string& adUnitId) {
  SetBannerVisible(adUnitId, false, "HideBanner");
}

// Showing a banner before its load has ended only sets the flag; FinishBannerLoad then counts the
// impression when the creative arrives.
void DesktopAdMediation::SetBannerVisible(const std::string& adUnitId, bool visible, const char* operation) {
  std::lock_guard lock(m_mutex);
  auto found = m_banners.find(adUnitId);
  if (found == m_banners.end()) {
    Log::Warning("[DesktopAdMediation] {0}: no banner was created for this ad unit", operation);
    return;
  }
  found->second.view.visible = visible;
  if (visible) CountBannerImpressionLocked(adUnitId, found->second);
}

std::optional<DesktopAdMediation::BannerSnapshot> DesktopAdMediation::Banner(
    const std::string& adUnitId) const {
  std::lock_guard lock(m_mutex);
  auto found = m_banners.find(adUnitId);
  if (found == m_banners.end()) return std::nullopt;
  return found->second.view;
}

// --- Overlay --------------------------------------------------------------------------------------

AdOverlayContent DesktopAdMediation::ContentLocked() const {
  // The middle value is the personalised marker, hence the negation of the do-not-sell choice.
  return AdOverlayContent{m_settings.networkName, !m_doNotSell, m_settings.houseAd};
}

void DesktopAdMediation::AdvanceFrame() {
  std::lock_guard lock(m_mutex);
  // With a limit of zero or less, or with a window, the interstitial stays up until its close
  // control is tapped.
  if (!m_shown || !m_options.headless || m_settings.autoCloseFrames <= 0) return;
  // Counts first, then compares: with a limit of 3, the third call after the show closes it.
  if (++m_shown->frames >= m_settings.autoCloseFrames) CloseInterstitialLocked();
}

void DesktopAdMediation::Draw(DrawList2D& list, Vec2 screenSize) const {
  std::lock_guard lock(m_mutex);
  const AdOverlayContent content = ContentLocked();
  // A visible banner is drawn even while nothing is loaded; the loaded flag is passed on for the
  // drawing to tell the two apart.
  for (const auto& [unit, banner] : m_banners) {
    if (banner.view.visible)
      DrawBannerStrip(list, screenSize, banner.view.background, banner.view.loaded, content);
  }
  if (m_shown) DrawInterstitialOverlay(list, screenSize, content);
}

bool DesktopAdMediation::HandleTap(Vec2 point, Vec2 screenSize) {
  std::lock_guard lock(m_mutex);
  if (m_shown) {
    const InterstitialLayout layout = InterstitialLayout::For(screenSize);
    // Tested before the creative, so the close control wins wherever the two areas overlap.
    if (layout.close.Contains(point)) {
      CloseInterstitialLocked();
    } else if (layout.creative.Contains(point)) {
      // Copies the shown ad, since the interstitial may be closed before the job runs.
      PostToInterstitialListenersLocked([shown = *m_shown](const InterstitialEvents& events) {
        if (events.onClicked) events.onClicked(shown.adUnitId, shown.ad);
      });
    }
    return true;  // the overlay covers the screen
  }
  // All banners share this one strip, whatever position they were created with.
  if (!BannerStripRect(screenSize).Contains(point)) return false;
  // The first banner that is both visible and loaded takes the click, in the map's order: unit "a"
  // goes before unit "b". If there is none, the tap is left to the caller.
  for (const auto& [unit, banner] : m_banners) {
    if (!banner.view.visible || !banner.view.loaded) continue;
    PostToBannerListenersLocked([adUnitId = unit, ad = banner.ad](const BannerEvents& events) {
      if (events.onClicked) events.onClicked(adUnitId, ad);
    });
    return true;
  }
  return false;
}

}  // namespace engine
