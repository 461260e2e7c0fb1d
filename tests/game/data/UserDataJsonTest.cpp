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
  record.country = "日本 \"JP\"\n";
  std::vector<std::string> problems;
  std::string error;
  EXPECT_EQ(UserDataJson::Read(UserDataJson::Write(record), problems, error), record) << error;
  EXPECT_THAT(problems, IsEmpty());
}

TEST(UserDataJsonTest, MissingKeysKeepTheirDefaultsAndUnknownKeysAreIgnored) {
  struct Case {
    const char* text;
    UserDataInfo expected;
  };
  UserDataInfo soundOff;
  soundOff.isSoundEnable = false;
  UserDataInfo consented;
  consented.consentPrivacyPolicyVersion = 2;
  consented.country = "US";
  const Case cases[] = {
      {"{}", UserDataInfo{}},
      {R"({"isSoundEnable": false})", soundOff},
      {R"({"consentPrivacyPolicyVersion": 2, "country": "US", "futureKey": [1, 2], "isVibration": false})",
       consented},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    std::string error;
    EXPECT_EQ(UserDataJson::Read(c.text, problems, error), c.expected) << c.text << error;
    EXPECT_THAT(problems, IsEmpty()) << c.text;
  }
}

TEST(UserDataJsonTest, WronglyTypedValuesKeepTheirDefaultsAndAreNamed) {
  std::vector<std::string> problems;
  std::string error;
  const auto record = UserDataJson::Read(
      R"({"consentPrivacyPolicyVersion": "2", "isTrackingEnable": 0, "isDoNotSellMyInformation": true,
          "isSoundEnable": null, "isVibrationEnable": false, "country": 81})",
      problems, error);
  ASSERT_TRUE(record) << error;
  UserDataInfo expected;
  expected.isDoNotSellMyInformation = true;
  expected.isVibrationEnable = false;
  EXPECT_EQ(*record, expected) << "well typed values are still read";
  EXPECT_THAT(
      problems,
      ElementsAre("\"consentPrivacyPolicyVersion\" is a string, not an integer; the reset default is used",
                  "\"isTrackingEnable\" is an integer, not a boolean; the reset default is used",
                  "\"isSoundEnable\" is null, not a boolean; the reset default is used",
                  "\"country\" is an integer, not a string; the reset default is used"));

  problems.clear();
  ASSERT_TRUE(UserDataJson::Read(R"({"consentPrivacyPolicyVersion": 3000000000})", problems, error));
  EXPECT_THAT(problems, ElementsAre("\"consentPrivacyPolicyVersion\" is outside the 32-bit range; the reset "
                                    "default is used"));
}

TEST(UserDataJsonTest, TextThatIsNotAnObjectIsRefused) {
  struct Case {
    const char* text;
    const char* errorPart;
  };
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
