/*
 * Checks the path from a web page's query string to the options: QueryToArguments rewrites the
 * query as command-line words, which ParseCommandLine then judges. QueryAsksFast reads the fast
 * flag separately from the same query.
 */
#include <gmock/gmock.h>

#include "app/CommandLine.h"
#include "app/web/PageOptions.h"

namespace {

using ::testing::IsEmpty;

TEST(PageOptionsTest, TurnsTheQueryIntoCommandLineArguments) {
  struct Case {
    const char* query;
    std::vector<std::string> arguments;
  };
  // The first row also holds fast=1, which must leave no argument behind, and shows fixeddt
  // becoming --fixed-dt.
  const Case cases[] = {
      {"?seed=7&autoplay=1&stages=1&fixeddt=0.0166667&fast=1",
       {"--seed", "7", "--autoplay", "--stages", "1", "--fixed-dt", "0.0166667"}},
      {"seed=3", {"--seed", "3"}},                  // without the leading '?'
      {"?autoplay=0&demo=yes", {}},                  // flags are on only with 1
      {"?utm_source=portal&seed=&x", {}},            // unknown, empty and bare parameters are ignored
      {"?scene=Demo&frames=10", {"--scene", "Demo", "--frames", "10"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(app::QueryToArguments(c.query), c.arguments) << c.query;
}

// The translation passes "seven" through unchecked; the refusal comes from the parser, so number
// rules live in one place.
TEST(PageOptionsTest, BadValuesAreRefusedByTheCommandLineRules) {
  const auto parsed = app::ParseCommandLine(app::QueryToArguments("?seed=seven"));
  ASSERT_TRUE(std::holds_alternative<app::ParseError>(parsed));
  EXPECT_THAT(std::get<app::ParseError>(parsed).message, ::testing::HasSubstr("--seed"));
}

TEST(PageOptionsTest, FastModeOnlyWithOne) {
  EXPECT_TRUE(app::QueryAsksFast("?autoplay=1&fast=1"));
  EXPECT_FALSE(app::QueryAsksFast("?fast=0"));
  EXPECT_FALSE(app::QueryAsksFast("?seed=7"));
  // The parser never sees this flag, so it must not leak into the arguments.
  EXPECT_THAT(app::QueryToArguments("?fast=1"), IsEmpty());
}

}  // namespace
