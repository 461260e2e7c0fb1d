#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One entry of a country pull-down: the name shown and the two-letter country code ("" for the
// last entry, "Other").
struct CountryEntry {
  std::string_view name;
  std::string_view code;
};

// The game's country tables and the privacy region of a country code (GDPR, CCPA, JP, Other).
// Codes are compared exactly, case included. A code in none of the four lists, the empty code of
// the pull-down's "Other" entry among them, belongs to no region.
class Region {
 public:
  using CountryMap = std::array<CountryEntry, 12>;

  // The pull-down entries with English names, in pull-down order.
  static constexpr CountryMap COUNTRY_MAP{{
      {"Australia", "AU"},
      {"Brazil", "BR"},
      {"Canada", "CA"},
      {"India", "IN"},
      {"Indonesia", "ID"},
      {"Japan", "JP"},
      {"Mexico", "MX"},
      {"Russian Federation", "RU"},
      {"Taiwan", "TW"},
      {"Turkey", "TR"},
      {"United States", "US"},
      {"Other", ""},
  }};
  // The pull-down entries with Japanese names, in pull-down order.
  static constexpr CountryMap COUNTRY_MAP_FOR_JP{{
      {"アメリカ合衆国", "US"},
      {"インド", "IN"},
      {"インドネシア共和国", "ID"},
      {"オーストラリア連邦", "AU"},
      {"カナダ", "CA"},
      {"トルコ共和国", "TR"},
      {"ブラジル連邦共和国", "BR"},
      {"メキシコ合衆国", "MX"},
      {"ロシア", "RU"},
      {"台湾", "TW"},
      {"日本", "JP"},
      {"その他", ""},
  }};

  // The English names, in order (a new list each call).
  static std::vector<std::string> GetCountryList();
  // The Japanese names, in order (a new list each call).
  static std::vector<std::string> GetCountryListForJP();
  // The code stored under a display name of the selected map; "" (with a warning) when unknown.
  static std::string GetCountryCodeByName(std::string_view countryName, bool isJP);
  // The pull-down index of the first entry with this code; the entry count (12) when none has it.
  static int GetIndexByCountryCode(std::string_view countryCode, bool isJP);
  // The code of the entry at a pull-down index; "" when the index is out of range.
  static std::string GetCountryCodeByIndex(int index, bool isJP);

  // Region tests of a country code.
  static bool IsGDPR(std::string_view country);
  static bool IsCCPA(std::string_view country);
  static bool IsJP(std::string_view country);
  static bool IsOther(std::string_view country);

 private:
  static constexpr std::array<std::string_view, 3> GDPR_COUNTRY{"BR", "MX", "AU"};
  static constexpr std::array<std::string_view, 1> CCPA_COUNTRY{"US"};
  static constexpr std::array<std::string_view, 1> JP_COUNTRY{"JP"};
  static constexpr std::array<std::string_view, 6> OTHER_COUNTRY{"IN", "ID", "RU", "TW", "TR", "CA"};

  static const CountryMap& MapFor(bool isJP) { return isJP ? COUNTRY_MAP_FOR_JP : COUNTRY_MAP; }
};
