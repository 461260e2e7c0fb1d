// Link lookup runs on the headless text estimate: every Latin character is 0.55 em wide, so at a
// font size of 20 each one is 11 pixels and lines are 24 pixels tall.
#include "UiFixture.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/RichText.h"

using engine::RichText;
using engine::RichTextMarkup;
using engine::Vec2;

namespace {

class RichTextTest : public UiFixture {
 protected:
  // A label at (100, 200), `width` wide, text from the top-left corner.
  RichText& Label(const std::string& markup, float width) {
    RichText& label = *Place(MakeCanvas(), "Policy", 100, 200, width, 300).AddComponent<RichText>();
    label.text = markup;
    label.fontSize = 20;
    label.alignment = engine::TextAlign::Left;
    label.verticalAlignment = engine::VerticalAlign::Top;
    return label;
  }
  // The middle of character `column` on line `line` of a label at (100, 200).
  static Vec2 At(int column, int line = 0) {
    return Vec2(100 + 11.0f * static_cast<float>(column) + 5.5f, 200 + 24.0f * static_cast<float>(line) + 12);
  }
};

}  // namespace

TEST(RichTextMarkupTest, TagsAreRemovedAndSpansKept) {
  const RichTextMarkup markup = RichTextMarkup::Parse(
      R"(Read <b>the</b> <link="https://x.test/p"><color=#FF0000>policy</color></link>.)");
  EXPECT_EQ(markup.shown, "Read the policy.");
  ASSERT_EQ(markup.links.size(), 1u);
  EXPECT_EQ(markup.links[0].id, "https://x.test/p");
  EXPECT_EQ(markup.links[0].begin, 9u);
  EXPECT_EQ(markup.links[0].end, 15u);
  EXPECT_TRUE(markup.RunAt(5)->bold);
  EXPECT_FALSE(markup.RunAt(8)->bold);
  ASSERT_TRUE(markup.RunAt(10)->color.has_value());
  EXPECT_EQ(*markup.RunAt(10)->color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(markup.LinkAt(10), "https://x.test/p");
  EXPECT_EQ(markup.LinkAt(15), std::nullopt);
}

TEST(RichTextMarkupTest, UnknownAndBrokenTagsStayAsText) {
  struct Case {
    const char* source;
    const char* shown;
  };
  const Case cases[] = {
      {"a <i>b</i>", "a <i>b</i>"},
      {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
      {"<color=red>x</color>", "<color=red>x"},  // the close has nothing open: dropped
      {"<link=\"u\">open to the end", "open to the end"},
      {"no close <b", "no close <b"},
      {"</b></link>", ""},
      {"日本<link=\"jp\">語</link>", "日本語"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RichTextMarkup::Parse(c.source).shown, c.shown) << c.source;
  }
  const RichTextMarkup japanese = RichTextMarkup::Parse("日本<link=\"jp\">語</link>");
  EXPECT_EQ(japanese.LinkAt(2), "jp");  // indices count code points, not bytes
  EXPECT_EQ(japanese.LinkAt(1), std::nullopt);
}

TEST_F(RichTextTest, FindsEachOfTwoLinksOnOneLineAndNothingBetween) {
  RichText& label = Label(R"(<link="terms">Terms</link> and <link="privacy">Privacy</link>)", 800);
  EXPECT_EQ(label.ShownText(), "Terms and Privacy");
  EXPECT_EQ(label.LinkAt(At(0)), "terms");
  EXPECT_EQ(label.LinkAt(At(4)), "terms");
  EXPECT_EQ(label.LinkAt(At(5)), std::nullopt);  // the space after "Terms"
  EXPECT_EQ(label.LinkAt(At(7)), std::nullopt);  // "and"
  EXPECT_EQ(label.LinkAt(At(10)), "privacy");
  EXPECT_EQ(label.LinkAt(At(16)), "privacy");
  EXPECT_EQ(label.LinkAt(At(17)), std::nullopt);         // past the end of the line
  EXPECT_EQ(label.LinkAt(At(3, 1)), std::nullopt);       // below the only line
  EXPECT_EQ(label.LinkAt(Vec2(95, 212)), std::nullopt);  // left of the text
}

TEST_F(RichTextTest, FindsAWrappedLinkOnBothOfItsLines) {
  // 10 characters fit in 110 pixels: "see the" / "privacy" / "policy now".
  RichText& label = Label(R"(see the <link="p">privacy policy</link> now)", 110);
  const engine::TextLayout layout = label.CurrentLayout();
  ASSERT_EQ(layout.Lines().size(), 3u);
  EXPECT_EQ(label.LinkAt(At(1, 0)), std::nullopt);
  EXPECT_EQ(label.LinkAt(At(0, 1)), "p");
  EXPECT_EQ(label.LinkAt(At(6, 1)), "p");
  EXPECT_EQ(label.LinkAt(At(2, 2)), "p");
  EXPECT_EQ(label.LinkAt(At(6, 2)), std::nullopt);  // the space before "now"
  EXPECT_EQ(label.LinkAt(At(8, 2)), std::nullopt);
}

TEST_F(RichTextTest, LookupFollowsAlignmentAndCanvasScale) {
  RichText& label = Label(R"(<link="a">AB</link> <link="b">CD</link>)", 400);
  label.alignment = engine::TextAlign::Right;
  // "AB CD" is 55 pixels wide, right-aligned in x 100..500: it starts at x 445.
  EXPECT_EQ(label.LinkAt(Vec2(450, 212)), "a");
  EXPECT_EQ(label.LinkAt(Vec2(470, 212)), std::nullopt);
  EXPECT_EQ(label.LinkAt(Vec2(490, 212)), "b");
  input.SetScreenSize(540, 960);  // everything at half size: starts at x 222.5, 5.5 per character
  EXPECT_EQ(label.LinkAt(Vec2(225, 106)), "a");
  EXPECT_EQ(label.LinkAt(Vec2(247, 106)), "b");
}

TEST_F(RichTextTest, DrawsEachRunWithItsColourAndBoldTwice) {
  RichText& label = Label(R"(a <color=#00FF00>b</color> <b>c</b>)", 800);
  label.color = engine::Color(1, 1, 1, 0.5f);
  std::vector<std::pair<std::string, engine::Color>> drawn;
  const engine::DrawList2D list = DrawNow();
  for (const engine::DrawItem2D& item : list.Items()) drawn.emplace_back(item.text, item.color);
  const engine::Color white(1, 1, 1, 0.5f), green(0, 1, 0, 0.5f);
  EXPECT_EQ(drawn, (std::vector<std::pair<std::string, engine::Color>>{
                       {"a ", white}, {"b", green}, {" ", white}, {"c", white}, {"c", white}}));
}
