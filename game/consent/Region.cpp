/*
 * Answers the pull-down's and the controller's questions by linear search through the fixed tables
 * in the header. Names, codes and indexes all follow the order of the table that isJP selects, so
 * a result is only meaningful with the same flag.
 */
#include "game/consent/Region.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace {

// Table order is kept, so a name's position here is the index GetCountryCodeByIndex expects for
// the same map.
std::vector<std::string> NamesOf(const Region::CountryMap& map) {
  std::vector<std::string> names;
  names.reserve(map.size());
  for (const CountryEntry& entry : map) names.emplace_back(entry.name);
  return names;
}

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view country) {
  return std::find(list.begin(), list.end(), country) != list.end();
}

}  // namespace

std::vector<std::string> Region::GetCountryList() { return NamesOf(COUNTRY_MAP); }

std::vector<std::string> Region::GetCountryListForJP() { return NamesOf(COUNTRY_MAP_FOR_JP); }

std::string Region::GetCountryCodeByName(std::string_view countryName, bool isJP) {
  for (const CountryEntry& entry : MapFor(isJP)) {
    if (entry.name == countryName) return std::string(entry.code);
  }
  // Only the pull-down's own names come here; anything else is treated as "Other", no region.
  engine::Log::Warning("[Region] unknown country name \"{0}\"", countryName);
  return {};
}

int Region::GetIndexByCountryCode(std::string_view countryCode, bool isJP) {
  int index = 0;
  for (const CountryEntry& entry : MapFor(isJP)) {
    if (entry.code == countryCode) return index;
    ++index;
  }
  // An unlisted code such as "FR" ends at 12, one past the last entry, while "" is found at 11.
  return index;
}

std::string Region::GetCountryCodeByIndex(int index, bool isJP) {
  const CountryMap& map = MapFor(isJP);
  // Indexes 0 to 11 are valid. Since 11 holds the code "", a caller cannot tell "Other" from an
  // index out of range by the result.
  if (index < 0 || static_cast<std::size_t>(index) >= map.size()) return {};
  return std::string(map[static_cast<std::size_t>(index)].code);
}

// The four region lists share no code, so at most one of these tests is true for a country.
bool Region::IsGDPR(std::string_view country) { return Contains(GDPR_COUNTRY, country); }

bool Region::IsCCPA(std::string_view country) { return Contains(CCPA_COUNTRY, country); }

bool Region::IsJP(std::string_view country) { return Contains(JP_COUNTRY, country); }

bool Region::IsOther(std::string_view country) { return Contains(OTHER_COUNTRY, country); }
