/*
 * Pins down the JSON form of UserDataInfo: the exact text Write produces, and how Read treats
 * complete, partial, wrongly typed and malformed input. Read answers in three ways that the tests
 * keep apart: the returned optional, a list of problems for single values it replaced, and an
 * error text for input it refuses as a whole. Two baselines matter throughout: UserDataInfo{}
 * holds the reset defaults, while UserDataInfo::Empty() holds the zero, false and empty values
 * that missing keys read as.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "game/data/UserDataJson.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

const char* const kDefaultsText =
    "{\n"
    "    \"consentPrivacyPolicyVersion\": -1,\n"
    "    \"isTrackingEnable\": true,\n"
    "    \"isDoNotSellMyInformation\": false,\n"
    "    \"isSoundEnable\": true,\n"
    "    \"isVibrationEnable\": true,\n"
    "    \"country\": \"\"\n"
    "}";

TEST(UserDataJsonTest, DefaultsAreWrittenIndentedWithTheSixKeysInOrder) {
  UserDataInfo record;
  // Moved away from its default first, so the comparison below passes only if Clear really
  // restores the field.
  record.isSoundEnable = false;
  record.Clear();
  EXPECT_EQ(record, UserDataInfo{});
  EXPECT_EQ(record.consentPrivacyPolicyVersion, -1);
  EXPECT_EQ(UserDataJson::Write(record), kDefaultsText);
}

TEST(UserDataJsonTest, WrittenRecordsReadBackEqual) {
  UserDataInfo record;
  record.consentPrivacyPolicyVersion = 3;
  record.isTrackingEnable = false;
  record.isDoNotSellMyInformation = true;
  record.isSoundEnable = false;
  record.isVibrationEnable = false;
  // Multi-byte UTF-8, quotes and a newline together check that Write escapes what JSON requires
  // and that Read undoes it.
  record.country = "日本 \"JP\"\n";
  std::vector<std::string> problems;
  std::string error;
  EXPECT_EQ(UserDataJson::Read(UserDataJson::Write(record), problems, error), record) << error;
  EXPECT_THAT(problems, IsEmpty());
}

TEST(UserDataJsonTest, MissingKeysReadAsZeroFalseOrEmptyAndUnknownKeysAreIgnored) {
  struct Case {
    const char* text;
    UserDataInfo expected;
  };
  const UserDataInfo empty = UserDataInfo::Empty();
  EXPECT_EQ(empty, (UserDataInfo{0, false, false, false, false, ""}));
  UserDataInfo soundOnly = empty;
  soundOnly.isSoundEnable = true;
  UserDataInfo consented = empty;
  consented.consentPrivacyPolicyVersion = 2;
  consented.country = "US";
  // Starts from the reset defaults because the matching text gives the other keys their default
  // values; the absent key alone has to turn true into false.
  UserDataInfo noTrackingKey = UserDataInfo{};
  noTrackingKey.isTrackingEnable = false;
  UserDataInfo noVibrationKey = UserDataInfo{};
  noVibrationKey.isVibrationEnable = false;
  const Case cases[] = {
      {"{}", empty},
      {R"({"isSoundEnable": true})", soundOnly},
      {R"({"consentPrivacyPolicyVersion": 2, "country": "US", "futureKey": [1, 2], "isVibration": true})",
       consented},
      // Data usage stays off unless the file says it is allowed.
      {R"({"consentPrivacyPolicyVersion": -1, "isDoNotSellMyInformation": false, "isSoundEnable": true,
           "isVibrationEnable": true, "country": ""})",
       noTrackingKey},
      {R"({"consentPrivacyPolicyVersion": -1, "isTrackingEnable": true, "isDoNotSellMyInformation": false,
           "isSoundEnable": true, "country": ""})",
       noVibrationKey},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    std::string error;
    EXPECT_EQ(UserDataJson::Read(c.text, problems, error), c.expected) << c.text << error;
    EXPECT_THAT(problems, IsEmpty()) << c.text;
  }
}

TEST(UserDataJsonTest, WronglyTypedValuesCountAsMissingAndAreNamed) {
  std::vector<std::string> problems;
  std::string error;
  const auto record = UserDataJson::Read(
      R"({"consentPrivacyPolicyVersion": "2", "isTrackingEnable": 1, "isDoNotSellMyInformation": true,
          "isSoundEnable": null, "isVibrationEnable": true, "country": 81})",
      problems, error);
  ASSERT_TRUE(record) << error;
  UserDataInfo expected = UserDataInfo::Empty();
  expected.isDoNotSellMyInformation = true;
  expected.isVibrationEnable = true;
  EXPECT_EQ(*record, expected) << "well typed values are still read";
  // One message per bad value, in key order; the two well typed keys add none.
  EXPECT_THAT(problems,
              ElementsAre("\"consentPrivacyPolicyVersion\" is a string, not an integer; read as 0",
                          "\"isTrackingEnable\" is an integer, not a boolean; read as false",
                          "\"isSoundEnable\" is null, not a boolean; read as false",
                          "\"country\" is an integer, not a string; read as \"\""));

  problems.clear();
  // A valid JSON integer, but above 2147483647, the largest signed 32-bit value. It must be
  // reported and read as 0, not wrapped round to -1294967296.
  const auto outOfRange = UserDataJson::Read(R"({"consentPrivacyPolicyVersion": 3000000000})", problems, error);
  ASSERT_TRUE(outOfRange);
  EXPECT_EQ(outOfRange->consentPrivacyPolicyVersion, 0);
  EXPECT_THAT(problems, ElementsAre("\"consentPrivacyPolicyVersion\" is outside the 32-bit range; read as 0"));
}

TEST(UserDataJsonTest, TextThatIsNotAnObjectIsRefused) {
  struct Case {
    const char* text;
    const char* errorPart;
  };
  // The first two texts fail in the parser. The last two are valid JSON of the wrong kind, so a
  // bare null is refused too and does not pass for a record with every key missing.
  const Case cases[] = {
      {"", "parse error"},
      {"{\"isSoundEnable\": fal", "parse error"},
      {"[true]", "the top level is an array, not an object"},
      {"null", "the top level is null, not an object"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    std::string error;
    EXPECT_EQ(UserDataJson::Read(c.text, problems, error), std::nullopt) << c.text;
    EXPECT_THAT(error, ::testing::HasSubstr(c.errorPart)) << c.text;
  }
}

}  // namespace
