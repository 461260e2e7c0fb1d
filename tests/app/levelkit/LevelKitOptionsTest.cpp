/*
 * Checks how ParseCommandLine reads --map and --check-content, both when given and when left out,
 * and which values it refuses.
 */
#include <gmock/gmock.h>

#include "app/CommandLine.h"

namespace {

TEST(LevelKitOptionsTest, MapAndCheckContentAreRead) {
  const std::string folder = std::string(SQUADSURGE_SOURCE_DIR) + "/tests/data/levelkit/small";
  const auto parsed = app::ParseCommandLine({"--map", "12", "--check-content", "--content", folder});
  ASSERT_TRUE(std::holds_alternative<app::Options>(parsed));
  const app::Options& options = std::get<app::Options>(parsed);
  EXPECT_EQ(options.mapId, 12);
  EXPECT_TRUE(options.checkContent);
  // An absent map id must stay distinct from map 0, which is a valid choice, so the option is
  // tested for presence and not for a value.
  const app::Options plain = std::get<app::Options>(app::ParseCommandLine({}));
  EXPECT_FALSE(plain.mapId) << "without --map, stage 0's row decides";
  EXPECT_FALSE(plain.checkContent);
}

TEST(LevelKitOptionsTest, AMapIdIsAWholeNumberFromZero) {
  // Covers a negative number, a word, a fraction and an empty value.
  for (const char* bad : {"-1", "x", "1.5", ""}) {
    const auto parsed = app::ParseCommandLine({"--map", bad});
    ASSERT_TRUE(std::holds_alternative<app::ParseError>(parsed)) << bad;
    EXPECT_THAT(std::get<app::ParseError>(parsed).message, ::testing::HasSubstr("--map")) << bad;
  }
  // The switch takes no value, so even "=yes" is an error.
  EXPECT_TRUE(std::holds_alternative<app::ParseError>(app::ParseCommandLine({"--check-content=yes"})));
}

}  // namespace
