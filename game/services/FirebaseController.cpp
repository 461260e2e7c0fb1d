/*
 * Connects the game to analytics and remote configuration through the bound analytics client.
 * Initialisation checks the library's dependencies, and only an available result goes on to set up
 * analytics and then remote configuration. Client callbacks arrive with their answers later and
 * are posted to the main thread before they touch this object. Initialisation and fetching return
 * tasks that wait on a shared flag, which is set once the posted handler has run or been skipped.
 * A finished task therefore means the attempt is over, not that it succeeded.
 */
#include "game/services/FirebaseController.h"

#include <chrono>

#include "engine/platform/Log.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/sdk/AnalyticsClient.h"
#include "engine/sdk/SdkFiles.h"
#include "engine/sdk/ServiceClients.h"
#include "game/services/MainThreadPost.h"

using engine::AnalyticsDependencyStatus;
using engine::Log;

namespace {

constexpr std::chrono::minutes kSessionTimeout{30};

// Like PostToMainThread, and marks `done` once the work had its chance, so that the task waiting
// for it ends even when the adapter was destroyed meanwhile.
template <class Work>
void PostAndMarkDone(const engine::Ref<FirebaseController>& self, std::shared_ptr<bool> done, Work work) {
  engine::MainThreadDispatcher::Shared().Post(
      [self, done = std::move(done), work = std::move(work)]() mutable {
        // The flag is set after the work, so code resumed by it sees the state the work left
        // behind.
        if (FirebaseController* live = self.Get()) work(*live);
        *done = true;
      });
}

}  // namespace

void FirebaseController::Awake() {
  SingletonBehaviour::Awake();
  // Counts as unavailable until the dependency check has answered.
  m_dependencyStatus = AnalyticsDependencyStatus::UnavailableDisabled;
}

engine::AnalyticsClient* FirebaseController::Sdk() const {
  engine::AnalyticsClient* sdk = engine::ServiceClients::Analytics();
  if (!sdk) Log::Error("[FirebaseController] no analytics client is bound; the call is skipped");
  return sdk;
}

// Taking the flag by value gives this coroutine its own share, so the flag outlives the caller
// that created it.
engine::Task FirebaseController::WaitUntilDone(std::shared_ptr<bool> done) {
  // The condition holds a plain pointer into `done`, which this frame keeps alive: g++ 12 may
  // destroy a co_await's temporaries twice, which a capture that owns something does not survive.
  const bool* flag = done.get();
  co_await engine::WaitUntil([flag] { return *flag; });
}

// --- Initialisation -------------------------------------------------------------------------------

engine::Task FirebaseController::Initialize(bool _isAutoAnalyticsEnable) {
  // This is a plain function that returns a task, not a coroutine, so the dependency check starts
  // on the call itself and not when the task is awaited.
  auto done = std::make_shared<bool>(false);
  engine::AnalyticsClient* sdk = Sdk();
  if (!sdk) {
    *done = true;
    // The flag is already set, so the task has nothing to wait for and the caller is not left
    // hanging without a client.
    return WaitUntilDone(done);
  }
  const engine::Ref<FirebaseController> self(this);
  sdk->CheckAndFixDependencies([self, done, _isAutoAnalyticsEnable](AnalyticsDependencyStatus status) {
    PostAndMarkDone(self, done, [status, _isAutoAnalyticsEnable](FirebaseController& firebase) {
      firebase.OnDependencyChecked(status, _isAutoAnalyticsEnable);
    });
  });
  return WaitUntilDone(done);
}

void FirebaseController::OnDependencyChecked(AnalyticsDependencyStatus status, bool isAutoAnalyticsEnable) {
  m_dependencyStatus = status;
  const std::string name = engine::DependencyStatusName(status);
  // Stopping here leaves the analytics-ready flag unset, so events continue to be dropped. The
  // waiting task still ends, so callers have to look at the status to learn of the failure.
  if (status != AnalyticsDependencyStatus::Available) {
    Log::Info("[FirebaseController] Firebaseの依存関係解決に失敗:{0}", name);
    return;
  }
  Log::Info("[FirebaseController] Firebaseの依存関係解決に成功:{0}", name);
  if (engine::AnalyticsClient* sdk = Sdk()) m_app = sdk->DefaultApp();
  InitializeAnalytics(isAutoAnalyticsEnable);
  // The ready flag for remote configuration is set by separately posted work, so it may still be
  // false when the initialisation task ends.
  InitializeRemoteConfig();
}

void FirebaseController::InitializeAnalytics(bool _isAutoAnalyticsEnable) {
  // Collection is switched to the caller's choice first, before the analytics-ready flag lets
  // events through.
  SetAnalyticsCollectionEnable(_isAutoAnalyticsEnable);
  if (engine::AnalyticsClient* sdk = Sdk()) {
    sdk->SetSessionTimeout(kSessionTimeout);
    const engine::Ref<FirebaseController> self(this);
    // The identifier comes back later; until then the member keeps its earlier value.
    sdk->GetAnalyticsInstanceId([self](std::string id) {
      PostToMainThread(
          self, [id = std::move(id)](FirebaseController& firebase) { firebase.m_analyticsInstanceId = id; });
    });
  }
  // Ready at once: events do not wait for the identifier.
  m_isInitializeAnalytics = true;
}

void FirebaseController::SetAnalyticsCollectionEnable(bool _isEnable) {
  if (engine::AnalyticsClient* sdk = Sdk()) sdk->SetAnalyticsCollectionEnabled(_isEnable);
}

// --- Events ------------------------------------------------------------------------------------------

bool FirebaseController::CanOutLog() const { return IsFirebaseEnable() && m_isInitializeAnalytics; }

void FirebaseController::OutLog(const std::string& _name) {
  // Events logged too early are dropped, not queued, here and in the other overloads.
  if (!CanOutLog()) return;
  Log::Info("[FirebaseAnalytics] OutLog:{0}", _name);
  if (engine::AnalyticsClient* sdk = Sdk()) sdk->LogEvent(_name, {});
}

// Wraps the single value in a one-element parameter list.
void FirebaseController::OutLog(const std::string& _name, const std::string& _parameterName,
                                std::int32_t _value) {
  if (!CanOutLog()) return;
  Log::Info("[FirebaseAnalytics] OutLog:{0}:{1}:{2}", _name, _parameterName, _value);
  if (engine::AnalyticsClient* sdk = Sdk())
    sdk->LogEvent(_name, {engine::AnalyticsParameter(_parameterName, _value)});
}

void FirebaseController::OutLog(const std::string& _name,
                                const std::vector<engine::AnalyticsParameter>& _parameters) {
  if (!CanOutLog()) return;
  // The formatted text is for the log only; the client receives the parameters themselves.
  Log::Info("[FirebaseAnalytics] OutLog:{0}:{1}", _name, engine::FormatParameters(_parameters));
  if (engine::AnalyticsClient* sdk = Sdk()) sdk->LogEvent(_name, _parameters);
}

// --- Remote configuration ---------------------------------------------------------------------------

void FirebaseController::InitializeRemoteConfig() {
  engine::AnalyticsClient* sdk = Sdk();
  if (!sdk) return;
  const engine::Ref<FirebaseController> self(this);
  // Set whether or not the defaults took: the game reads no value it relies on.
  sdk->SetDefaults({}, [self](bool) {
    // The flag says that the defaults step has finished; its reported result is ignored.
    PostToMainThread(self, [](FirebaseController& firebase) { firebase.m_isInitializeRemoteConfig = true; });
  });
}

engine::Task FirebaseController::FetchRemoteConfig() {
  Log::Info("[FirebaseRemoteConfig] フェッチを開始します");
  auto done = std::make_shared<bool>(false);
  engine::AnalyticsClient* sdk = Sdk();
  if (!sdk) {
    *done = true;
    return WaitUntilDone(done);
  }
  const engine::Ref<FirebaseController> self(this);
  // As in initialisation, the request starts on the call, and the returned task ends after the
  // completion handler has run on the main thread.
  sdk->Fetch(std::chrono::seconds::zero(), [self, done](bool succeeded) {
    PostAndMarkDone(self, done, [succeeded](FirebaseController& firebase) {
      firebase.OnCompleteFetchRemoteConfig(succeeded);
    });
  });
  return WaitUntilDone(done);
}

// The success argument is ignored: the outcome is taken from the client's own record, which also
// tells a throttled fetch from other failures.
void FirebaseController::OnCompleteFetchRemoteConfig(bool /*_isFetchSucceeded*/) {
  engine::AnalyticsClient* sdk = Sdk();
  if (!sdk) return;
  const engine::RemoteConfigInfo info = sdk->Info();
  switch (info.lastFetchStatus) {
    case engine::LastFetchStatus::Success: {
      const engine::Ref<FirebaseController> self(this);
      // Activation answers separately, so the fetch task can end before this message is logged.
      // The fetch time is copied because the record is local to this handler.
      sdk->Activate([self, fetchTime = info.fetchTime](bool) {
        PostToMainThread(self, [fetchTime](FirebaseController&) {
          Log::Info(
              "[FirebaseRemoteConfig] リモートデータがロードされ、準備ができています (last fetch time {0}).",
              engine::FormatUtcTime(fetchTime));
        });
      });
      break;
    }
    case engine::LastFetchStatus::Failure:
      switch (info.lastFetchFailureReason) {
        case engine::FetchFailureReason::Throttled:
          // The end of the throttling is only reported; no new fetch is scheduled for that time.
          Log::Warning("[FirebaseRemoteConfig] フェッチがThrotteled状態 :" +
                       engine::FormatUtcTime(info.throttledEndTime));
          break;
        case engine::FetchFailureReason::Error:
          Log::Warning("[FirebaseRemoteConfig] 不明な理由でフェッチに失敗しました");
          break;
        // Other failure reasons end the fetch without a message.
        default:
          break;
      }
      break;
    // Pending also counts as the end of this attempt: the waiting task finishes although the fetch
    // has not.
    case engine::LastFetchStatus::Pending:
      Log::Info("[FirebaseRemoteConfig] フェッチは保留中です");
      break;
    default:
      break;
  }
}

// --- Typed reads ------------------------------------------------------------------------------------

std::string FirebaseController::GetRemoteConfigString(const std::string& _parameterName) const {
  // Without a client, the typed reads log an error and return an empty string, zero or false,
  // which a caller cannot tell from a real value of that kind.
  engine::AnalyticsClient* sdk = Sdk();
  return sdk ? sdk->GetValue(_parameterName).StringValue() : std::string();
}

std::int64_t FirebaseController::GetRemoteConfigLong(const std::string& _parameterName) const {
  engine::AnalyticsClient* sdk = Sdk();
  return sdk ? sdk->GetValue(_parameterName).LongValue() : 0;
}

// A stored 4294967297, which is 2^32 + 1, reads as 1, so larger values need the 64-bit read.
std::int32_t FirebaseController::GetRemoteConfigInt(const std::string& _parameterName) const {
  return static_cast<std::int32_t>(GetRemoteConfigLong(_parameterName));  // modular: the low 32 bits
}

double FirebaseController::GetRemoteConfigDouble(const std::string& _parameterName) const {
  engine::AnalyticsClient* sdk = Sdk();
  return sdk ? sdk->GetValue(_parameterName).DoubleValue() : 0.0;
}

// Narrowing loses precision: 16777217 reads as 16777216.
float FirebaseController::GetRemoteConfigFloat(const std::string& _parameterName) const {
  return static_cast<float>(GetRemoteConfigDouble(_parameterName));
}

bool FirebaseController::GetRemoteConfigBool(const std::string& _parameterName) const {
  engine::AnalyticsClient* sdk = Sdk();
  return sdk && sdk->GetValue(_parameterName).BooleanValue();
}
