/*
 * Keeps one pointer per client library in a single shared record that the static getters read and
 * the binders overwrite; nothing here owns or deletes a client.
 */
#include "engine/sdk/ServiceClients.h"

namespace engine {
namespace {

struct Bindings {
  AdMediationClient* adMediation = nullptr;
  AnalyticsClient* analytics = nullptr;
  AttributionClient* attribution = nullptr;
};

Bindings& Bound() {
  // Built on the first call, so it is ready even for a caller that runs during static
  // initialisation.
  static Bindings bindings;
  return bindings;
}

}  // namespace

AdMediationClient* ServiceClients::AdMediation() { return Bound().adMediation; }
AnalyticsClient* ServiceClients::Analytics() { return Bound().analytics; }
AttributionClient* ServiceClients::Attribution() { return Bound().attribution; }

void ServiceClients::BindAdMediation(AdMediationClient* client) { Bound().adMediation = client; }
void ServiceClients::BindAnalytics(AnalyticsClient* client) { Bound().analytics = client; }
void ServiceClients::BindAttribution(AttributionClient* client) { Bound().attribution = client; }

}  // namespace engine
