#include "engine/sdk/ServiceSettings.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/sdk/JsonFieldReader.h"

namespace engine {
namespace {

using nlohmann::json;
constexpr double kMaxSeconds = 86400.0;

// Parses a settings file's text; nullopt (and an error naming the source) when it is not a JSON object.
std::optional<json> ParseObject(std::string_view text, std::string_view source) {
  json parsed = json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded()) {
    Log::Error("[ServiceSettings] {0} is not valid JSON; its settings are ignored", source);
    return std::nullopt;
  }
  if (!parsed.is_object()) {
    Log::Error("[ServiceSettings] {0} does not hold a JSON object; its settings are ignored", source);
    return std::nullopt;
  }
  return parsed;
}

std::optional<std::string> ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Override objects merge into base objects key by key; any other override value replaces.
void MergeInto(json& base, const json& override) {
  for (auto it = override.begin(); it != override.end(); ++it) {
    auto existing = base.find(it.key());
    if (existing != base.end() && existing->is_object() && it->is_object()) {
      MergeInto(*existing, *it);
    } else {
      base[it.key()] = *it;
    }
  }
}

std::vector<AdOutcome> ReadOutcomes(const JsonFieldReader& reader, std::string_view key,
                                    std::string_view successWord) {
  std::vector<std::string> words;
  reader.Read(key, words);
  std::vector<AdOutcome> outcomes;
  for (const std::string& word : words) {
    if (word == successWord) {
      outcomes.push_back(AdOutcome{true, AdErrorCode::Unspecified});
    } else if (std::optional<AdErrorCode> code = ParseAdErrorCode(word)) {
      outcomes.push_back(AdOutcome{false, *code});
    } else {
      reader.Warn(key, fmt::format("\"{0}\" is neither \"{1}\" nor an error-code name; the entry is skipped",
                                   word, successWord));
    }
  }
  return outcomes;
}

void ReadErrorCode(const JsonFieldReader& reader, std::string_view key, AdErrorCode& out) {
  std::string word;
  reader.Read(key, word);
  if (word.empty()) return;
  if (std::optional<AdErrorCode> code = ParseAdErrorCode(word)) {
    out = *code;
  } else {
    reader.Warn(key, fmt::format("\"{0}\" is not an error-code name; the default is kept", word));
  }
}

void ReadFormat(const JsonFieldReader& reader, AdFormatBehaviour& format) {
  reader.Read("loadLatencySeconds", format.loadLatencySeconds, 0.0, kMaxSeconds);
  reader.Read("fillRate", format.fillRate, 0.0, 1.0);
  if (reader.Has("failureCodes")) {
    std::vector<std::string> words;
    reader.Read("failureCodes", words);
    std::vector<AdErrorCode> codes;
    for (const std::string& word : words) {
      if (std::optional<AdErrorCode> code = ParseAdErrorCode(word)) {
        codes.push_back(*code);
      } else {
        reader.Warn("failureCodes",
                    fmt::format("\"{0}\" is not an error-code name; the entry is skipped", word));
      }
    }
    if (codes.empty()) {
      reader.Warn("failureCodes", "no usable error-code name; the default is kept");
    } else {
      format.failureCodes = std::move(codes);
    }
  }
  if (reader.Has("loadScript")) format.loadScript = ReadOutcomes(reader, "loadScript", "Fill");
  reader.Read("displayFailureRate", format.displayFailureRate, 0.0, 1.0);
  ReadErrorCode(reader, "displayFailureCode", format.displayFailureCode);
  if (reader.Has("displayScript")) format.displayScript = ReadOutcomes(reader, "displayScript", "Display");
  reader.Read("revenue", format.revenue, 0.0, 1.0e6);
}

// Reads a per-platform value: {"android": "...", "ios": "..."}.
void ReadPlatformPair(const JsonFieldReader& reader, std::string_view key, std::string& android,
                      std::string& ios) {
  const JsonFieldReader pair = reader.Child(key);
  pair.Read("android", android);
  pair.Read("ios", ios);
}

void ReadAds(const JsonFieldReader& reader, AdServiceSettings& ads) {
  reader.Read("sdkKey", ads.sdkKey);
  ReadPlatformPair(reader, "interstitialAdUnitId", ads.interstitialAdUnitIdAndroid,
                   ads.interstitialAdUnitIdIos);
  ReadPlatformPair(reader, "bannerAdUnitId", ads.bannerAdUnitIdAndroid, ads.bannerAdUnitIdIos);
  const JsonFieldReader desktop = reader.Child("desktop");
  desktop.Read("initializeDelaySeconds", ads.initializeDelaySeconds, 0.0, kMaxSeconds);
  desktop.Read("seed", ads.seed);
  desktop.Read("countryCode", ads.countryCode);
  desktop.Read("networkName", ads.networkName);
  const JsonFieldReader houseAd = desktop.Child("houseAd");
  houseAd.Read("title", ads.houseAd.title);
  houseAd.Read("tagline", ads.houseAd.tagline);
  houseAd.Read("callToAction", ads.houseAd.callToAction);
  desktop.Read("autoCloseFrames", ads.autoCloseFrames, 0, std::numeric_limits<int>::max());
  desktop.Read("bannerRefreshSeconds", ads.bannerRefreshSeconds, 0.0, kMaxSeconds);
  ReadFormat(desktop.Child("interstitial"), ads.interstitial);
  ReadFormat(desktop.Child("banner"), ads.banner);
}

void ReadAnalytics(const JsonFieldReader& reader, AnalyticsServiceSettings& analytics) {
  reader.Read("remoteConfigUrl", analytics.remoteConfigUrl);
  const JsonFieldReader desktop = reader.Child("desktop");
  desktop.Read("dependencyStatus", analytics.dependencyStatus, std::numeric_limits<int>::min(),
               std::numeric_limits<int>::max());
  desktop.Read("dependencyCheckDelaySeconds", analytics.dependencyCheckDelaySeconds, 0.0, kMaxSeconds);
  desktop.Read("instanceIdDelaySeconds", analytics.instanceIdDelaySeconds, 0.0, kMaxSeconds);
  desktop.Read("minimumFetchIntervalSeconds", analytics.minimumFetchIntervalSeconds, 0.0, 1.0e9);
  desktop.Read("fetchTimeoutSeconds", analytics.fetchTimeoutSeconds, 0.1, kMaxSeconds);
}

void ReadAttribution(const JsonFieldReader& reader, AttributionServiceSettings& attribution) {
  reader.Read("appToken", attribution.appToken);
  const JsonFieldReader desktop = reader.Child("desktop");
  desktop.Read("trackingAuthorizationAnswer", attribution.trackingAuthorizationAnswer,
               std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  desktop.Read("promptDelaySeconds", attribution.promptDelaySeconds, 0.0, kMaxSeconds);
}

// Says which secrets are configured, never what they are.
void LogPresence(const ServiceSettings& settings) {
  const std::pair<const char*, const std::string*> secrets[] = {
      {"ads.sdkKey", &settings.ads.sdkKey},
      {"ads.interstitialAdUnitId.android", &settings.ads.interstitialAdUnitIdAndroid},
      {"ads.interstitialAdUnitId.ios", &settings.ads.interstitialAdUnitIdIos},
      {"ads.bannerAdUnitId.android", &settings.ads.bannerAdUnitIdAndroid},
      {"ads.bannerAdUnitId.ios", &settings.ads.bannerAdUnitIdIos},
      {"analytics.remoteConfigUrl", &settings.analytics.remoteConfigUrl},
      {"attribution.appToken", &settings.attribution.appToken},
  };
  for (const auto& [name, value] : secrets) {
    if (value->empty()) {
      Log::Warning("[ServiceSettings] {0} is missing", name);
    } else {
      Log::Info("[ServiceSettings] {0} is set", name);
    }
  }
}

ServiceSettings FromObject(const json& object, const std::string& source) {
  ServiceSettings settings;
  const JsonFieldReader root(source, "", &object);
  ReadAds(root.Child("ads"), settings.ads);
  ReadAnalytics(root.Child("analytics"), settings.analytics);
  ReadAttribution(root.Child("attribution"), settings.attribution);
  LogPresence(settings);
  return settings;
}

struct SharedState {
  std::optional<ServiceSettings> settings;
};

SharedState& SharedSettings() {
  static SharedState state;
  return state;
}

}  // namespace

ServiceSettings ServiceSettings::FromJsonText(std::string_view text, std::string_view source) {
  std::optional<json> object = ParseObject(text, source);
  return FromObject(object ? *object : json::object(), std::string(source));
}

ServiceSettings ServiceSettings::LoadFiles(const std::filesystem::path& packaged,
                                           const std::optional<std::filesystem::path>& override) {
  json merged = json::object();
  std::string source = packaged.string();
  if (std::optional<std::string> text = ReadText(packaged)) {
    if (std::optional<json> object = ParseObject(*text, source)) merged = std::move(*object);
  } else {
    Log::Error("[ServiceSettings] cannot read {0}; the services run without configuration", source);
  }
  std::error_code error;
  if (override && std::filesystem::exists(*override, error)) {
    const std::string overrideSource = override->string();
    if (std::optional<std::string> text = ReadText(*override)) {
      if (std::optional<json> object = ParseObject(*text, overrideSource)) {
        MergeInto(merged, *object);
        source += " + " + overrideSource;
      }
    } else {
      Log::Error("[ServiceSettings] cannot read {0}; it is ignored", overrideSource);
    }
  }
  return FromObject(merged, source);
}

ServiceSettings ServiceSettings::Load() {
  std::optional<std::filesystem::path> packaged = Paths::AssetPath(kPackagedPath);
  return LoadFiles(packaged.value_or(std::filesystem::path(kPackagedPath)),
                   Paths::PersistentDataDir() / kOverrideName);
}

ServiceSettings ServiceSettings::Shared() {
  SharedState& state = SharedSettings();
  if (!state.settings) state.settings = Load();
  return *state.settings;
}

void ServiceSettings::SetShared(ServiceSettings settings) { SharedSettings().settings = std::move(settings); }

void ServiceSettings::ResetShared() { SharedSettings().settings.reset(); }

}  // namespace engine
