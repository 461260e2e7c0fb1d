/*
 * Runs argument lists through ParseCommandLine, which yields either Options or a ParseError, and
 * checks both outcomes. Accepted lists go through Parse, which unwraps the options; refused ones
 * are examined directly for the text of their message.
 */
#include <gmock/gmock.h>

#include "app/CommandLine.h"

namespace {

// Content folders must exist when they are named.
const std::string kFolderA = SQUADSURGE_SOURCE_DIR "/assets";
const std::string kFolderB = SQUADSURGE_SOURCE_DIR "/tests/data";

// A refusal is recorded as a failure with the parser's message, and default options are returned
// so the caller can carry on. EXPECT is needed here because ASSERT cannot be used in a function
// that returns a value.
app::Options Parse(std::vector<std::string> args) {
  auto result = app::ParseCommandLine(args);
  EXPECT_TRUE(std::holds_alternative<app::Options>(result))
      << (std::holds_alternative<app::ParseError>(result) ? std::get<app::ParseError>(result).message : "");
  return std::holds_alternative<app::Options>(result) ? std::get<app::Options>(result) : app::Options{};
}

TEST(CommandLineTest, ReadsEveryOption) {
  // One option is written as --fixed-dt=0.02 and the others as separate words, so both spellings
  // are covered. The repeated --content must accumulate in the order given.
  const app::Options o =
      Parse({"--headless", "--seed", "42", "--fixed-dt=0.02", "--frames", "300", "--content", kFolderA, "--content",
             kFolderB, "--input", "in.json", "--report", "out.json", "--persistent", "data", "--autoplay", "--stages",
             "3", "--screenshot", "shot.png", "--at-frame", "10", "--scene", "Demo", "--window", "1080x1920"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_DOUBLE_EQ(*o.fixedDt, 0.02);
  EXPECT_EQ(o.frames, 300u);
  EXPECT_THAT(o.contentDirs, ::testing::ElementsAre(kFolderA, kFolderB));
  EXPECT_EQ(o.inputFile, "in.json");
  EXPECT_EQ(o.reportFile, "out.json");
  EXPECT_EQ(o.persistentDir, "data");
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.stages, 3);
  EXPECT_EQ(o.screenshotFile, "shot.png");
  EXPECT_EQ(o.screenshotFrame, 10u);
  EXPECT_EQ(o.firstScene, "Demo");
  // Stops here when no size was read, since the next lines dereference the optional.
  ASSERT_TRUE(o.window);
  EXPECT_EQ(o.window->width, 1080);
  EXPECT_EQ(o.window->height, 1920);
}

TEST(CommandLineTest, BadArgumentsAreClearErrors) {
  const struct {
    std::vector<std::string> args;
    const char* mentions;
  } cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "12x"}, "12x"},
      {{"--fixed-dt", "0"}, "--fixed-dt"},
      {{"--fixed-dt", "nan"}, "--fixed-dt"},
      {{"--fixed-dt", "1e-7"}, "--fixed-dt needs seconds from 0.001"},
      {{"--frames", "-1"}, "--frames"},
      {{"--content", "/nonexistent"}, "--content needs an existing folder, got \"/nonexistent\""},
      {{"--content", ""}, "--content"},
      {{"--content", SQUADSURGE_SOURCE_DIR "/README.md"}, "--content needs an existing folder"},
      {{"--persistent", ""}, "--persistent needs a folder"},
      {{"--until-seconds", "-3"}, "--until-seconds"},
      {{"--frames", "10", "--until-seconds", "2"}, "not both"},
      {{"--stages", "0"}, "--stages"},
      {{"--headless=yes"}, "--headless=yes"},
      {{"--window", "1080"}, "WIDTHxHEIGHT"},
      {{"--window", "0x960"}, "0x960"},
      {{"--window", "540x960x2"}, "540x960x2"},
      {{"--window", "99999x960"}, "99999x960"},
  };
  for (const auto& c : cases) {
    auto result = app::ParseCommandLine(c.args);
    // Must be an ASSERT: std::get on the other alternative would throw and hide which case failed.
    ASSERT_TRUE(std::holds_alternative<app::ParseError>(result)) << c.args[0];
    EXPECT_THAT(std::get<app::ParseError>(result).message, ::testing::HasSubstr(c.mentions));
  }
}

// Both values sit exactly on the edge of their range and must be accepted: 0 frames, where -1 is
// refused, and 0.001 seconds, where 1e-7 is refused.
TEST(CommandLineTest, FrameZeroOnlyStartsUpAndTheSmallestFrameTimeIsAMillisecond) {
  EXPECT_EQ(Parse({"--frames", "0"}).frames, 0u);
  EXPECT_DOUBLE_EQ(*Parse({"--fixed-dt", "0.001"}).fixedDt, 0.001);
}

}  // namespace
