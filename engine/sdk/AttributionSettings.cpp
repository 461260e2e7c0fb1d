/*
 * Completes the settings component on Awake; a token set earlier is kept.
 */
#include "engine/sdk/AttributionSettings.h"

#include "engine/sdk/ServiceSettings.h"

namespace engine {

void AttributionSettings::Awake() {
  if (m_appToken.empty()) m_appToken = ServiceSettings::Shared().attribution.appToken;
}

}  // namespace engine
