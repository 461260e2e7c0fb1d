#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/task/Task.h"
#include "framework/scene/SceneController.h"

namespace engine {
class RichText;
template <class T>
class ComponentType;
}  // namespace engine

class PrivacyPolicyUpdateNotificationWindow;
class PrivacyPolicyWindowController;
class Window;

// The preload scene's controller: while "Now Loading" animates, it obtains privacy consent (on the
// first start, or again when the policy version changed), starts analytics and remote
// configuration, starts the ad service (whose readiness applies the stored choice to attribution,
// analytics collection and ad personalisation), then changes to the game's first scene.
class PreloadSceneController : public Orvane::SceneController {
 public:
  // Dots appended to the caption per cycle.
  static inline const std::int32_t LoadingTextDotNum = 3;
  // Seconds between two caption changes.
  static inline const float LoadingTextAnimeDotInterval = 0.3f;
  // Seconds to wait for the analytics service to report itself available.
  static inline const float FirebaseInitializeWaitTime = 2.0f;

  // Registers the editor-set fields.
  static void Describe(engine::ComponentType<PreloadSceneController>& type);

 protected:
  // Scene initialisation: the enter and exit fades, and the caption animation.
  void OnInitialize() override;
  // Scene build: starts the preload flow and ends the build at once, without waiting for it.
  void OnBuild() override;

 private:
  // Consent, analytics start and wait, remote values, ad service start, then the first scene.
  engine::Task Preloading();
  // "Now Loading" followed by zero to three dots, one change every interval, until the scene goes.
  engine::Task NowLoadingAnimeCoroutine();
  // Shows the consent windows and waits until the shown one is closed by OK.
  engine::Task ConfirmPrivacyPolicy();
  // Shows the update notification and waits until it is closed by OK.
  engine::Task ConfirmPrivacyPolicyUpdate();
  // Waits up to FirebaseInitializeWaitTime for the analytics service, then fetches the remote
  // values when it is available.
  engine::Task WaitAnalyticsAndFetch();
  // Starts the ad service with the consent-applying callback on its initialised listener.
  void InitializeAnalytics();
  // OK of a consent or update window: records the consent (and the country of a consent window).
  void OnSubmitPrivacyPolicy(Window* win);
  // When the ad service is ready: the stored choice goes to attribution, analytics collection
  // and ad personalisation. Runs after the scene has usually gone, so it uses nothing of it.
  static void ApplyConsent();
  // The key of the first game scene, as start-up recorded it.
  static std::string FirstSceneName();

  engine::Ref<PrivacyPolicyWindowController> _PrivacyPolicyWinController;
  engine::Ref<PrivacyPolicyUpdateNotificationWindow> _PrivacyPolicyUpdateNotificationWin;
  engine::Ref<engine::RichText> _NowLoadingText;

  bool m_isConsentWindowShown = false;
};
