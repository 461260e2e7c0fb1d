/*
 * Converts error codes to names and back by searching one table, so both directions share the same
 * spelling.
 */
#include "engine/sdk/AdTypes.h"

#include <array>
#include <utility>

namespace engine {
namespace {

// A new error code needs a row here and a larger array size; without a row it prints as
// "Unspecified" and its name does not parse.
constexpr std::array<std::pair<AdErrorCode, const char*>, 9> kNames{{
    {AdErrorCode::Unspecified, "Unspecified"},
    {AdErrorCode::NoFill, "NoFill"},
    {AdErrorCode::AdLoadFailed, "AdLoadFailed"},
    {AdErrorCode::NetworkError, "NetworkError"},
    {AdErrorCode::Timeout, "Timeout"},
    {AdErrorCode::NoNetwork, "NoNetwork"},
    {AdErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing"},
    {AdErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady"},
    {AdErrorCode::DisplayFailed, "DisplayFailed"},
}};

}  // namespace

const char* AdErrorCodeName(AdErrorCode code) {
  for (const auto& [known, name] : kNames) {
    if (known == code) return name;
  }
  return "Unspecified";
}

std::optional<AdErrorCode> ParseAdErrorCode(std::string_view name) {
  for (const auto& [code, known] : kNames) {
    // The match is exact, including case: "NoFill" parses, "nofill" gives nullopt.
    if (name == known) return code;
  }
  return std::nullopt;
}

}  // namespace engine
