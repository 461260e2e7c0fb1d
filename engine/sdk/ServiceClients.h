#pragma once

namespace engine {

class AdMediationClient;
class AnalyticsClient;
class AttributionClient;

// The client libraries the game's service adapters talk to, bound once at start-up (the desktop
// stand-ins by DesktopServices, a phone build's own libraries by its start-up). An unbound client
// is nullptr. Main thread only; a bound client must outlive its binding.
class ServiceClients {
 public:
  static AdMediationClient* AdMediation();
  static AnalyticsClient* Analytics();
  static AttributionClient* Attribution();

  // Binds (or with nullptr, unbinds) a client.
  static void BindAdMediation(AdMediationClient* client);
  static void BindAnalytics(AnalyticsClient* client);
  static void BindAttribution(AttributionClient* client);
};

}  // namespace engine
