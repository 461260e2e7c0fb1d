#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/Listener.h"
#include "engine/sdk/AttributionSettings.h"
#include "framework/core/SingletonBehaviour.h"

namespace engine {
class AttributionClient;
template <class T>
class ComponentType;
}  // namespace engine

// The game's adapter over the attribution library: starts tracking in production with logging
// suppressed, switches tracking on and off, asks the service to forget the device, logs events by
// token, and offers the tracking-authorisation prompt with its answer. A resident singleton; the
// app token lives in the library's settings component on the same object.
class AdjustController : public Orvane::SingletonBehaviour<AdjustController> {
 public:
  // The prompt's answers; None until one arrives.
  enum class ATTAuthorizationStatus : std::int32_t {
    None = -1,
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
  };

  // At creation: the singleton check, then no answer yet; an unset settings reference is filled
  // from the same object, as the editor's reset would.
  void Awake() override;
  // Fills the settings reference with the settings component of the same object.
  void Reset();

  // The last valid answer of the prompt; None until one arrives.
  ATTAuthorizationStatus ATTStatusResult() const { return m_attStatusResult; }
  // Whether StartAdjust has run.
  bool IsStarted() const { return m_isStarted; }
  // Whether some answer of the prompt has arrived.
  bool IsTrackingAuthorizationCompletion() const { return m_isTrackingAuthorizationCompletion; }
  // Whether the library reports tracking enabled.
  bool IsAdjustEnable() const;

  // Starts tracking (production, logging suppressed); no guard against starting twice.
  void StartAdjust();
  // Asks for tracking authorisation; the listener receives the raw answer on the main thread.
  void ShowATTDialog(engine::Listener<std::int32_t> _OnTrackingAuthorizationCompletion);
  // Records an answer of the prompt: any answer completes it, only 0 to 3 become the result.
  void OnTrackingAuthorizationCompletion(std::int32_t _status);
  // Logs an event by token, only while started and enabled.
  void OutLog(const std::string& _eventToken);
  // Asks the service to forget this device; works whether or not tracking was started.
  void GDPR_ForgetMe();
  // Switches tracking on or off; works whether or not tracking was started.
  void SetAdjustEnable(bool _isEnable);

  // Scene-data fields: "_Adjust".
  static void Describe(engine::ComponentType<AdjustController>& type);

 private:
  engine::AttributionClient* Sdk() const;

  engine::Ref<engine::AttributionSettings> _Adjust;
  ATTAuthorizationStatus m_attStatusResult = ATTAuthorizationStatus::None;
  bool m_isStarted = false;
  bool m_isTrackingAuthorizationCompletion = false;
};
