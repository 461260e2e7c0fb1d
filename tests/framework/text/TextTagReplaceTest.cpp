/*
 * Checks that registered tags are replaced by their texts, first on plain strings and then inside
 * three kinds of on-screen label. Each tag makes one pass over the whole text in the order of
 * registration, so a later tag can act on what an earlier one inserted but not the other way
 * round. Refused tags are logged as errors and leave the registered ones as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/CoreFixture.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/WorldText.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "framework/text/TextTagReplace.h"

using Orvane::TextTagReplace;

namespace {

struct ReplaceCase {
  const char* name;
  // A list of pairs, not a map, because the order of addition changes the result.
  std::vector<std::pair<std::string, std::string>> tags;
  std::string input;
  std::string expected;
};

TEST(TextTagReplaceTest, ReplacesRegisteredTagsInOrderOfAddition) {
  const std::string app(engine::Paths::ProductName());
  // With <A> giving "<B>!" and <B> giving "bee", "<A> <B>" first becomes "<B>! <B>" and then "bee!
  // bee". Within one pass the search resumes after the match: in "aaa" the tag "aa" matches at 0,
  // the last a is left over, and the result is "ba". That also keeps a text containing its own tag
  // from growing without end.
  const std::vector<ReplaceCase> cases = {
      {"no pairs", {}, "<VIEW_APP_NAME> stays", "<VIEW_APP_NAME> stays"},
      {"no tag in text", {{"<VIEW_APP_NAME>", app}}, "Nothing to see.", "Nothing to see."},
      {"empty text", {{"<VIEW_APP_NAME>", app}}, "", ""},
      {"tag twice",
       {{"<VIEW_APP_NAME>", app}},
       "<VIEW_APP_NAME>のプライバシーポリシー。<VIEW_APP_NAME>を使う",
       app + "のプライバシーポリシー。" + app + "を使う"},
      {"case-sensitive", {{"<TAG>", "x"}}, "<tag><TAG>", "<tag>x"},
      {"left to right without overlap", {{"aa", "b"}}, "aaa", "ba"},
      {"replacement not searched again", {{"a", "aa"}}, "aXa", "aaXaa"},
      {"later tag fills an earlier replacement", {{"<A>", "<B>!"}, {"<B>", "bee"}}, "<A> <B>", "bee! bee"},
      {"earlier tag inside a later replacement stays", {{"<A>", "ay"}, {"<B>", "<A>"}}, "<B>", "<A>"},
      {"replacement may be empty", {{"<X>", ""}}, "a<X>b<X>", "ab"},
  };
  for (const ReplaceCase& c : cases) {
    // A new replacer for each row, since tags from an earlier row would otherwise still apply.
    TextTagReplace replace;
    for (const auto& [tag, text] : c.tags) ASSERT_TRUE(replace.AddReplaceTag(tag, text)) << c.name;
    EXPECT_EQ(replace.Replace(c.input), c.expected) << c.name;
  }
}

TEST(TextTagReplaceTest, DuplicateAndEmptyTagsAreRefusedWithAnErrorAndChangeNothing) {
  engine::LogRecorder recorder;
  TextTagReplace replace;
  ASSERT_TRUE(replace.AddReplaceTag("<N>", "first"));
  // The second text for <N> is dropped, so the first one still applies below. Both refusals are
  // logged, and the first message names the tag.
  EXPECT_FALSE(replace.AddReplaceTag("<N>", "second"));
  EXPECT_FALSE(replace.AddReplaceTag("", "anything"));
  EXPECT_EQ(replace.Replace("<N>"), "first");
  const auto errors = recorder.Texts(engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("<N>"), std::string::npos);
}

// Labels are components, so these tests need scene objects, which the string tests above do
// without.
class TextTagReplaceLabelTest : public CoreFixture {};

TEST_F(TextTagReplaceLabelTest, RewritesEachKindOfLabelInPlace) {
  engine::SceneObject& object = Make("Window");
  auto* text = object.AddComponent<engine::Text>();
  auto* rich = Make("Rich").AddComponent<engine::RichText>();
  auto* world = Make("World").AddComponent<engine::WorldText>();
  text->text = "Welcome to <VIEW_APP_NAME>";
  rich->text = R"(<link="https://x.test/p"><VIEW_APP_NAME></link> policy)";
  world->SetText("<VIEW_APP_NAME>\n<VIEW_APP_NAME>");

  TextTagReplace replace;
  replace.AddReplaceTag("<VIEW_APP_NAME>", std::string(engine::Paths::ProductName()));
  replace.Replace(*text);
  replace.Replace(*rich);
  replace.Replace(*world);

  EXPECT_EQ(text->text, "Welcome to Squad Surge");
  EXPECT_EQ(rich->text, R"(<link="https://x.test/p">Squad Surge</link> policy)");
  // The replacement works on the raw text and leaves the link markup intact; the shown text is the
  // same string without the markup.
  EXPECT_EQ(rich->ShownText(), "Squad Surge policy");
  EXPECT_EQ(world->Text(), "Squad Surge\nSquad Surge");
}

TEST_F(TextTagReplaceLabelTest, ALabelWithoutTagsKeepsItsText) {
  auto* text = Make("Plain").AddComponent<engine::Text>();
  text->text = "Plain words";
  TextTagReplace replace;
  replace.Replace(*text);
  EXPECT_EQ(text->text, "Plain words");
}

}  // namespace
