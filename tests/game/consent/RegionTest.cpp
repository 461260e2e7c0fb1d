// The country tables, their pull-down indexes and the region of a country code.
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "game/consent/Region.h"

using ::testing::ElementsAre;

// The order is part of the contract, because the indexes checked below are positions in these
// lists. "United States" stands at 10 in the English list, while its Japanese name stands at 0.
TEST(RegionTest, BothMapsListTheirNamesInPullDownOrder) {
  EXPECT_THAT(Region::GetCountryList(),
              ElementsAre("Australia", "Brazil", "Canada", "India", "Indonesia", "Japan", "Mexico",
                          "Russian Federation", "Taiwan", "Turkey", "United States", "Other"));
  EXPECT_THAT(Region::GetCountryListForJP(),
              ElementsAre("アメリカ合衆国", "インド", "インドネシア共和国", "オーストラリア連邦", "カナダ",
                          "トルコ共和国", "ブラジル連邦共和国", "メキシコ合衆国", "ロシア", "台湾", "日本",
                          "その他"));
  // A new list each call: a caller's change does not reach the table.
  std::vector<std::string> list = Region::GetCountryList();
  list[0] = "changed";
  EXPECT_EQ(Region::GetCountryList()[0], "Australia");
}

TEST(RegionTest, IndexesAndCodesAgreeInBothMaps) {
  struct Case {
    const char* code;
    bool isJP;
    int index;
  };
  // Index 11 is the "Other" entry, whose code is "". Index 12, one past the end, is the answer for
  // a code the table lacks; "us" gets it too, because codes are compared with their case.
  const Case cases[] = {
      {"US", false, 10}, {"US", true, 0},   {"AU", false, 0}, {"AU", true, 3},
      {"JP", false, 5},  {"JP", true, 10},  {"TW", true, 9},  {"", false, 11},
      {"", true, 11},    {"DE", false, 12}, {"DE", true, 12}, {"us", false, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.code << "\" isJP " << c.isJP);
    EXPECT_EQ(Region::GetIndexByCountryCode(c.code, c.isJP), c.index);
    // Only real entries can be turned back into their code. 12 stands for many unknown codes, so
    // there is nothing to return to.
    if (c.index < 12) {
      EXPECT_EQ(Region::GetCountryCodeByIndex(c.index, c.isJP), c.code);
    }
  }
  // An index outside the list gives "", the same answer as the valid index 11, so a caller cannot
  // tell the two apart by the code alone.
  for (int index : {-1, 12, 1000}) {
    EXPECT_EQ(Region::GetCountryCodeByIndex(index, false), "") << index;
    EXPECT_EQ(Region::GetCountryCodeByIndex(index, true), "") << index;
  }
}

TEST(RegionTest, EveryNameGivesItsCodeAndBackToItsIndex) {
  for (bool isJP : {false, true}) {
    const std::vector<std::string> names = isJP ? Region::GetCountryListForJP() : Region::GetCountryList();
    // The loop below reads twelve names without a bounds check, so a different size has to stop
    // the test here.
    ASSERT_EQ(names.size(), 12u);
    std::set<std::string> codes;
    for (int i = 0; i < 12; ++i) {
      const std::string code = Region::GetCountryCodeByName(names[static_cast<std::size_t>(i)], isJP);
      EXPECT_EQ(Region::GetIndexByCountryCode(code, isJP), i) << names[static_cast<std::size_t>(i)];
      codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 12u);  // the eleven countries and ""
  }
  // Fixed pairs are needed beside the round trip, which would still hold if two countries had
  // their codes swapped in the table.
  EXPECT_EQ(Region::GetCountryCodeByName("日本", true), "JP");
  EXPECT_EQ(Region::GetCountryCodeByName("Japan", false), "JP");
}

TEST(RegionTest, AnUnknownNameIsNoCountryAndIsReported) {
  // The recorder has to exist before the lookup, or the warning would be logged with nobody
  // listening.
  engine::LogRecorder lines;
  EXPECT_EQ(Region::GetCountryCodeByName("Japan", true), "");  // an English name in the Japanese map
  EXPECT_TRUE(lines.Contains(engine::LogLevel::Warning, "Japan"));
}

TEST(RegionTest, EachCodeBelongsToExactlyItsRegion) {
  struct Case {
    const char* code;
    const char* region;  // "" for none
  };
  // Codes must match whole and in upper case: "br", "JPN" and " US" belong nowhere. Each row asks
  // all four questions, so a code that also fell into a second region would fail.
  const Case cases[] = {
      {"BR", "GDPR"},  {"MX", "GDPR"},  {"AU", "GDPR"},  {"US", "CCPA"},  {"JP", "JP"},    {"IN", "Other"},
      {"ID", "Other"}, {"RU", "Other"}, {"TW", "Other"}, {"TR", "Other"}, {"CA", "Other"}, {"", ""},
      {"br", ""},      {"DE", ""},      {"GB", ""},      {"JPN", ""},     {" US", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.code << '"');
    const std::string region = c.region;
    EXPECT_EQ(Region::IsGDPR(c.code), region == "GDPR");
    EXPECT_EQ(Region::IsCCPA(c.code), region == "CCPA");
    EXPECT_EQ(Region::IsJP(c.code), region == "JP");
    EXPECT_EQ(Region::IsOther(c.code), region == "Other");
  }
  // Every country of the pull-down, and only "Other", has a region.
  for (const CountryEntry& entry : Region::COUNTRY_MAP) {
    const std::string code(entry.code);
    // Each bool adds 0 or 1, so a sum of 1 means exactly one region. A country in two regions
    // would give 2, and a forgotten one 0.
    const int regions =
        Region::IsGDPR(code) + Region::IsCCPA(code) + Region::IsJP(code) + Region::IsOther(code);
    EXPECT_EQ(regions, code.empty() ? 0 : 1) << code;
  }
}
