/*
 * Passes the game's tracking calls to whichever attribution client is bound at the time of the
 * call. Starting needs both that client and a settings component, and events are dropped until it
 * has succeeded. The authorisation prompt answers through a callback, which is moved to the main
 * thread before any state changes.
 */
#include "game/services/AdjustController.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/sdk/AttributionClient.h"
#include "engine/sdk/ServiceClients.h"
#include "framework/core/SystemUtility.h"
#include "game/services/MainThreadPost.h"

using engine::Log;

void AdjustController::Awake() {
  SingletonBehaviour::Awake();
  m_attStatusResult = ATTAuthorizationStatus::None;
  if (!_Adjust) Reset();
}

void AdjustController::Reset() {
  _Adjust = engine::Ref<engine::AttributionSettings>(Owner().GetComponent<engine::AttributionSettings>());
}

engine::AttributionClient* AdjustController::Sdk() const {
  engine::AttributionClient* sdk = engine::ServiceClients::Attribution();
  if (!sdk) Log::Error("[AdjustController] no attribution client is bound; the call is skipped");
  return sdk;
}

// Asks for the client directly instead of through the logging accessor, so a missing client simply
// reads as disabled.
bool AdjustController::IsAdjustEnable() const {
  const engine::AttributionClient* sdk = engine::ServiceClients::Attribution();
  return sdk && sdk->IsEnabled();
}

void AdjustController::StartAdjust() {
  engine::AttributionSettings* settings = _Adjust.Get();
  // Both early returns leave the started flag false, so events stay blocked and a later call can
  // try again.
  if (!settings) {
    Log::Error("[AdjustController] {0} has no AttributionSettings; tracking is not started", Owner().Path());
    return;
  }
  engine::AttributionClient* sdk = Sdk();
  if (!sdk) return;
  const std::string appToken = settings->AppToken();
  settings->SetLogLevel(engine::AttributionLogLevel::Suppress);
  settings->SetEnvironment(engine::AttributionEnvironment::Production);
  engine::AttributionConfig config;
  config.appToken = appToken;
  config.environment = engine::AttributionEnvironment::Production;
  config.allowSuppressLogLevel = true;
  // Read back from the settings component, so this must come after the level is set above.
  config.logLevel = settings->LogLevel();
  sdk->Start(config);
  m_isStarted = true;
}

void AdjustController::ShowATTDialog(engine::Listener<std::int32_t> _OnTrackingAuthorizationCompletion) {
  engine::AttributionClient* sdk = Sdk();
  if (!sdk) return;
  const engine::Ref<AdjustController> self(this);
  // The request carries an object name: that of the object holding the settings, or this one's
  // when no settings are referenced.
  const std::string receiver = _Adjust ? _Adjust->Owner().Name() : Owner().Name();
  sdk->RequestTrackingAuthorization(
      receiver, [self, listener = std::move(_OnTrackingAuthorizationCompletion)](int status) {
        PostToMainThread(self, [listener, status](AdjustController& adjust) mutable {
          // The answer is stored before the listener runs, so the listener can already read the
          // new state from this object.
          adjust.OnTrackingAuthorizationCompletion(status);
          Orvane::SystemUtility::SafeCall(listener, static_cast<std::int32_t>(status));
        });
      });
}

void AdjustController::OnTrackingAuthorizationCompletion(std::int32_t _status) {
  m_isTrackingAuthorizationCompletion = true;
  // Unknown answers complete the prompt but keep the last valid result.
  if (_status >= static_cast<std::int32_t>(ATTAuthorizationStatus::NotDetermined) &&
      _status <= static_cast<std::int32_t>(ATTAuthorizationStatus::Authorized)) {
    // An answer of 2 becomes Denied, while 4 or -1 leaves the previous result. An answer can
    // therefore never set the result back to None.
    m_attStatusResult = static_cast<ATTAuthorizationStatus>(_status);
  }
}

void AdjustController::OutLog(const std::string& _eventToken) {
  // The enabled check is already false without a client, so events are dropped here without
  // logging an error.
  if (!m_isStarted || !IsAdjustEnable()) return;
  Log::Info("[AdjustController] OutLog:{0}", _eventToken);
  if (engine::AttributionClient* sdk = Sdk()) sdk->TrackEvent(_eventToken);
}

void AdjustController::GDPR_ForgetMe() {
  if (engine::AttributionClient* sdk = Sdk()) sdk->GdprForgetMe();
}

void AdjustController::SetAdjustEnable(bool _isEnable) {
  if (engine::AttributionClient* sdk = Sdk()) sdk->SetEnabled(_isEnable);
}
