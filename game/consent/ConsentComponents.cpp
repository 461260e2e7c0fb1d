/*
 * Adds the consent flow's windows and controllers to the registry under their class names, which
 * scene data refers to. RegisterGameComponents calls it last, and the order inside matters only
 * where one window builds on another's registered fields.
 */
#include "game/consent/ConsentComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/consent/PreloadSceneController.h"
#include "game/consent/PrivacyPolicyUpdateNotificationWindow.h"
#include "game/consent/PrivacyPolicyWindow.h"
#include "game/consent/PrivacyPolicyWindowController.h"
#include "game/consent/PrivacyPolicyWindowForGDPR.h"

void RegisterConsentComponents(engine::ComponentRegistry& registry) {
  // The base first: the GDPR window shares its registered fields.
  registry.Register<PrivacyPolicyWindow>("PrivacyPolicyWindow");
  registry.Register<PrivacyPolicyWindowForGDPR>("PrivacyPolicyWindowForGDPR");
  registry.Register<PrivacyPolicyUpdateNotificationWindow>("PrivacyPolicyUpdateNotificationWindow");
  registry.Register<PrivacyPolicyWindowController>("PrivacyPolicyWindowController");
  registry.Register<PreloadSceneController>("PreloadSceneController");
}
