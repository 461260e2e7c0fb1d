/*
 * Builds the service settings from a packaged JSON text and an optional override. Load picks the
 * paths, LoadFiles reads them, and FromJsonTexts parses each text, merges the override over the
 * packaged object and passes the result to FromObject. There one reader per section copies fields
 * over the defaults already in the structs, so a missing or refused field falls back to its
 * default. Shared keeps one loaded result for later callers until it is replaced or reset.
 */
#include "engine/sdk/ServiceSettings.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/platform/JsonNesting.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/RegularFile.h"
#include "engine/sdk/JsonFieldReader.h"

namespace engine {
namespace {

using nlohmann::json;
// One day, the upper limit of most delays and time-outs below.
constexpr double kMaxSeconds = 86400.0;
constexpr double kMinBannerRefreshSeconds = 1.0;

// Parses a settings file's text; nullopt (and an error naming the source) when it is not a JSON
// object within the size and nesting limits. The nesting is checked before anything recursive (the
// parser, the merge) sees the text.
std::optional<json> ParseObject(std::string_view text, std::string_view source) {
  // The cheapest check comes first, so the nesting scan never walks an oversized text. A text of
  // exactly kMaxBytes still passes.
  if (text.size() > ServiceSettings::kMaxBytes) {
    Log::Error("[ServiceSettings] {0} is {1} bytes, over the {2} byte limit; its settings are ignored",
               source, text.size(), ServiceSettings::kMaxBytes);
    return std::nullopt;
  }
  if (const std::size_t at = FindExcessNesting(text, ServiceSettings::kMaxDepth);
      at != std::string_view::npos) {
    Log::Error("[ServiceSettings] {0} nests deeper than {1} levels (at byte {2}); its settings are ignored",
               source, ServiceSettings::kMaxDepth, at);
    return std::nullopt;
  }
  // With exceptions turned off, bad syntax yields a discarded value instead of a throw, which the
  // next check catches.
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

// Override objects merge into base objects key by key; any other override value replaces.
void MergeInto(json& base, const json& override) {
  // For example, {"ads": {"x": 1, "y": 2}} merged with {"ads": {"y": 3}} gives {"ads": {"x": 1,
  // "y": 3}}. Arrays are replaced whole, and a null replaces the old value without removing the
  // key. The recursion goes no deeper than kMaxDepth, since both sides passed ParseObject.
  for (auto it = override.begin(); it != override.end(); ++it) {
    auto existing = base.find(it.key());
    if (existing != base.end() && existing->is_object() && it->is_object()) {
      MergeInto(*existing, *it);
    } else {
      base[it.key()] = *it;
    }
  }
}

// Turns a list of words into scripted outcomes in the same order, repeats included. A skipped word
// leaves no gap: three words with one unknown give two outcomes.
std::vector<AdOutcome> ReadOutcomes(const JsonFieldReader& reader, std::string_view key,
                                    std::string_view successWord) {
  std::vector<std::string> words;
  reader.Read(key, words);
  std::vector<AdOutcome> outcomes;
  for (const std::string& word : words) {
    if (word == successWord) {
      // The code of a successful outcome is only a filler.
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
  // The word stays empty when the field is absent, refused or an empty string; in each case the
  // default stands without a further warning here.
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
  // Without this guard an absent field would reach the warning about an empty list below.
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
    // The list is never replaced by an empty one: [] or a list of unknown names leaves the default
    // codes in place.
    if (codes.empty()) {
      reader.Warn("failureCodes", "no usable error-code name; the default is kept");
    } else {
      format.failureCodes = std::move(codes);
    }
  }
  // Has separates an absent script, which keeps the default, from a present one, which replaces
  // it. Unlike failureCodes, an empty script is accepted, so [] clears a default.
  if (reader.Has("loadScript")) format.loadScript = ReadOutcomes(reader, "loadScript", "Fill");
  reader.Read("displayFailureRate", format.displayFailureRate, 0.0, 1.0);
  ReadErrorCode(reader, "displayFailureCode", format.displayFailureCode);
  if (reader.Has("displayScript")) format.displayScript = ReadOutcomes(reader, "displayScript", "Display");
  reader.Read("revenue", format.revenue, 0.0, 1.0e6);
}

// A banner refresh faster than once a second, with a quick load, would flood the stand-in's queue
// with loads faster than it can run them: 0 (never) or at least a second.
void ReadBannerRefresh(const JsonFieldReader& reader, double& out) {
  constexpr const char* kKey = "bannerRefreshSeconds";
  // Starts from the current value, so an absent or refused field writes the same value back at the
  // end.
  double seconds = out;
  reader.Read(kKey, seconds, 0.0, kMaxSeconds);
  // With the 1 s minimum, 0.5 is refused while 0 and 1 are accepted. The range check in Read
  // cannot express this gap, so it is made here.
  if (seconds > 0.0 && seconds < kMinBannerRefreshSeconds) {
    reader.Warn(kKey, fmt::format("must be 0 (never) or at least {0} s; the default is kept",
                                  kMinBannerRefreshSeconds));
    return;
  }
  out = seconds;
}

// Reads a per-platform value: {"android": "...", "ios": "..."}.
void ReadPlatformPair(const JsonFieldReader& reader, std::string_view key, std::string& android,
                      std::string& ios) {
  // Child of an absent field reads nothing, so both strings keep their values; giving only one
  // platform leaves the other alone.
  const JsonFieldReader pair = reader.Child(key);
  pair.Read("android", android);
  pair.Read("ios", ios);
}

// The key and ad unit ids sit directly in the section, the simulated behaviour under "desktop".
// Each Child extends the dotted path, so a warning can name a field such as
// ads.desktop.houseAd.title.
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
  ReadBannerRefresh(desktop, ads.bannerRefreshSeconds);
  // Both formats share one set of fields and rules, so a field added to ReadFormat applies to
  // each.
  ReadFormat(desktop.Child("interstitial"), ads.interstitial);
  ReadFormat(desktop.Child("banner"), ads.banner);
}

void ReadAnalytics(const JsonFieldReader& reader, AnalyticsServiceSettings& analytics) {
  reader.Read("remoteConfigUrl", analytics.remoteConfigUrl);
  const JsonFieldReader desktop = reader.Child("desktop");
  // The whole int range is allowed, so only a wrong type or a number that does not fit an int is
  // refused.
  desktop.Read("dependencyStatus", analytics.dependencyStatus, std::numeric_limits<int>::min(),
               std::numeric_limits<int>::max());
  desktop.Read("dependencyCheckDelaySeconds", analytics.dependencyCheckDelaySeconds, 0.0, kMaxSeconds);
  desktop.Read("instanceIdDelaySeconds", analytics.instanceIdDelaySeconds, 0.0, kMaxSeconds);
  desktop.Read("minimumFetchIntervalSeconds", analytics.minimumFetchIntervalSeconds, 0.0, 1.0e9);
  // The minimum is above zero, so a time-out of 0 is refused and the default stays.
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
  // Holds pointers into the settings, so the secrets are not copied; the table must not outlive
  // the call.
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
    // An absent field and one set to "" look the same here if the default is empty.
    if (value->empty()) {
      Log::Warning("[ServiceSettings] {0} is missing", name);
    } else {
      Log::Info("[ServiceSettings] {0} is set", name);
    }
  }
}

// The root reader has an empty prefix, so paths start at the section name. A missing section gives
// a reader that reads nothing, so even an empty object yields complete settings made of defaults.
// LogPresence comes last because it looks at the final values.
ServiceSettings FromObject(const json& object, const std::string& source) {
  ServiceSettings settings;
  const JsonFieldReader root(source, "", &object);
  ReadAds(root.Child("ads"), settings.ads);
  ReadAnalytics(root.Child("analytics"), settings.analytics);
  ReadAttribution(root.Child("attribution"), settings.attribution);
  LogPresence(settings);
  return settings;
}

// Empty until the first Shared or SetShared, which tells "not loaded yet" apart from settings that
// hold only defaults.
struct SharedState {
  std::optional<ServiceSettings> settings;
};

SharedState& SharedSettings() {
  static SharedState state;
  return state;
}

}  // namespace

ServiceSettings ServiceSettings::FromJsonText(std::string_view text, std::string_view source) {
  return FromJsonTexts(text, source, std::nullopt, "");
}

ServiceSettings ServiceSettings::FromJsonTexts(std::optional<std::string_view> packaged,
                                               std::string_view packagedSource,
                                               std::optional<std::string_view> override,
                                               std::string_view overrideSource) {
  // Starting from an empty object means that a missing or rejected packaged text still leaves
  // something for the override to merge into, and for FromObject to read.
  json merged = json::object();
  std::string source(packagedSource);
  if (packaged) {
    if (std::optional<json> object = ParseObject(*packaged, packagedSource)) merged = std::move(*object);
  }
  if (override) {
    if (std::optional<json> object = ParseObject(*override, overrideSource)) {
      MergeInto(merged, *object);
      // Once merged, a value no longer shows which text it came from, so warnings name both, as in
      // "a.json + b.json". A rejected override is not named.
      source += " + " + std::string(overrideSource);
    }
  }
  return FromObject(merged, source);
}

ServiceSettings ServiceSettings::LoadFiles(const std::filesystem::path& packaged,
                                           const std::optional<std::filesystem::path>& override) {
  // Must live until the end of the function, since packagedText is only a view of its bytes.
  const FileReadResult packagedFile = ReadRegularFile(packaged, kMaxBytes);
  std::optional<std::string_view> packagedText;
  if (packagedFile.Ok()) {
    packagedText = packagedFile.bytes;
  } else {
    Log::Error(
        "[ServiceSettings] cannot read the packaged settings, {0}; the services run without "
        "configuration",
        packagedFile.error);
  }
  // Declared outside the if below for the same reason: overrideText views its bytes after that
  // block ends.
  FileReadResult overrideFile;
  std::optional<std::string_view> overrideText;
  if (override) {
    overrideFile = ReadRegularFile(*override, kMaxBytes);
    if (overrideFile.Ok()) {
      // A missing override is the normal case and passes silently; any other failure is logged,
      // and the packaged settings are used alone.
      overrideText = overrideFile.bytes;
    } else if (overrideFile.status != FileReadResult::Status::Missing) {
      Log::Error("[ServiceSettings] cannot read the override, {0}; it is ignored", overrideFile.error);
    }
  }
  return FromJsonTexts(packagedText, packaged.string(), overrideText, override ? override->string() : "");
}

ServiceSettings ServiceSettings::Load() {
  std::optional<std::filesystem::path> packaged = Paths::AssetPath(kPackagedPath);
  // When no asset path is found, the plain packaged path is tried instead, so that a failed read
  // is logged by LoadFiles like any other.
  return LoadFiles(packaged.value_or(std::filesystem::path(kPackagedPath)),
                   Paths::PersistentDataDir() / kOverrideName);
}

ServiceSettings ServiceSettings::Shared() {
  SharedState& state = SharedSettings();
  // Files are read on the first call only, so later edits to them go unseen until ResetShared.
  // Callers get a copy, and changing it does not affect the shared settings.
  if (!state.settings) state.settings = Load();
  return *state.settings;
}

// Called before the first Shared, this keeps the files from being read at all.
void ServiceSettings::SetShared(ServiceSettings settings) { SharedSettings().settings = std::move(settings); }

// Does not load anything itself; the next Shared call does.
void ServiceSettings::ResetShared() { SharedSettings().settings.reset(); }

}  // namespace engine
