#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Whether the analytics library can run on this device. 0 is available; the rest name why not.
enum class AnalyticsDependencyStatus : std::int32_t {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdaterequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};

// The status's name ("Available", "UnavailableMissing", ...); a value without a name prints as
// its number.
std::string DependencyStatusName(AnalyticsDependencyStatus status);

// The library's application object.
struct AnalyticsApp {
  std::string name;
};

// One event parameter: a name and an integer, floating-point or text value.
struct AnalyticsParameter {
  using Value = std::variant<std::int64_t, double, std::string>;

  AnalyticsParameter(std::string parameterName, std::int64_t number)
      : name(std::move(parameterName)), value(number) {}
  AnalyticsParameter(std::string parameterName, int number)
      : name(std::move(parameterName)), value(static_cast<std::int64_t>(number)) {}
  AnalyticsParameter(std::string parameterName, double number)
      : name(std::move(parameterName)), value(number) {}
  AnalyticsParameter(std::string parameterName, std::string text)
      : name(std::move(parameterName)), value(std::move(text)) {}
  AnalyticsParameter(std::string parameterName, const char* text)
      : name(std::move(parameterName)), value(std::string(text)) {}

  std::string name;
  Value value;
};

// A parameter list as log lines print it: "[level=3, score=1.5, mode=hard]".
std::string FormatParameters(const std::vector<AnalyticsParameter>& parameters);

// How the last fetch of remote values ended.
enum class LastFetchStatus : std::int32_t { Success = 0, Failure = 1, Pending = 2 };
// Why the last fetch failed.
enum class FetchFailureReason : std::int32_t { Invalid = 0, Throttled = 1, Error = 2 };

// What the library knows of the last fetch.
struct RemoteConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;  // no fetch has finished yet
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  std::chrono::system_clock::time_point fetchTime{};         // the last successful fetch
  std::chrono::system_clock::time_point throttledEndTime{};  // no fetch reaches the service before it
};

// Where a remote value came from.
enum class RemoteValueSource { Static, Default, Remote };

// A remote value: the service keeps every value as text; the typed reads convert it. A missing
// key reads as the static value: "", 0, 0.0 and false.
class RemoteConfigValue {
 public:
  RemoteConfigValue() = default;
  RemoteConfigValue(std::string text, RemoteValueSource source) : m_text(std::move(text)), m_source(source) {}

  // The text as stored.
  const std::string& StringValue() const { return m_text; }
  // The text as a whole number; 0 when it is not one (or does not fit 64 bits).
  std::int64_t LongValue() const;
  // The text as a number; 0.0 when it is not one.
  double DoubleValue() const;
  // "true", "t", "yes", "y", "on" and "1" (any case) read as true; anything else as false.
  bool BooleanValue() const;
  RemoteValueSource Source() const { return m_source; }

 private:
  std::string m_text;
  RemoteValueSource m_source = RemoteValueSource::Static;
};

}  // namespace engine
