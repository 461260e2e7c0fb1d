#include "engine/sdk/AnalyticsTypes.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace engine {
namespace {

constexpr std::array<const char*, 8> kStatusNames{
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
    "UnavailableUpdating", "UnavailableOther",
};

// The text without a leading '+', which from_chars does not take.
std::string_view NumberText(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

// A whole decimal number, as std::from_chars reads one: no leading space, no hex, nothing after it,
// and out of range fails. from_chars itself has no double overload in every standard library
// (Emscripten's libc++ lacks it), so strtod does the work, in the "C" locale the game keeps.
std::optional<double> ParseDouble(std::string_view text) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  if (text.find_first_of("xX") != std::string_view::npos) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
  return value;
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

struct ParameterPrinter {
  std::string operator()(std::int64_t number) const { return std::to_string(number); }
  std::string operator()(double number) const { return fmt::format("{}", number); }
  std::string operator()(const std::string& text) const { return text; }
};

}  // namespace

std::string DependencyStatusName(AnalyticsDependencyStatus status) {
  const auto index = static_cast<std::int32_t>(status);
  if (index >= 0 && index < static_cast<std::int32_t>(kStatusNames.size())) return kStatusNames[index];
  return std::to_string(index);
}

std::string FormatParameters(const std::vector<AnalyticsParameter>& parameters) {
  std::string text = "[";
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (i > 0) text += ", ";
    text += parameters[i].name + "=" + std::visit(ParameterPrinter{}, parameters[i].value);
  }
  return text + "]";
}

std::int64_t RemoteConfigValue::LongValue() const {
  const std::string_view text = NumberText(m_text);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

double RemoteConfigValue::DoubleValue() const {
  const std::optional<double> value = ParseDouble(NumberText(m_text));
  return value && std::isfinite(*value) ? *value : 0.0;
}

bool RemoteConfigValue::BooleanValue() const {
  static constexpr std::array<std::string_view, 6> kTrue{"true", "t", "yes", "y", "on", "1"};
  const std::string lowered = Lowered(m_text);
  return std::find(kTrue.begin(), kTrue.end(), lowered) != kTrue.end();
}

}  // namespace engine
