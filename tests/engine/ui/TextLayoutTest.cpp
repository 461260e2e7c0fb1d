#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextMetrics.h"
#include "engine/ui/TextLayout.h"

using engine::TextLayout;

namespace {

// The text of each line; at font size 20 the estimate makes a Latin character 11 pixels wide.
std::vector<std::string> Lines(const std::string& text, float width) {
  const TextLayout layout = TextLayout::Wrap(text, 20, width, engine::TextMetrics::Current());
  std::vector<std::string> lines;
  for (const engine::TextLine& line : layout.Lines())
    lines.push_back(text.substr(line.byteBegin, line.byteEnd - line.byteBegin));
  return lines;
}

using L = std::vector<std::string>;

}  // namespace

TEST(TextLayoutTest, WrapsAtSpacesThenInsideWordsThatDoNotFit) {
  EXPECT_EQ(Lines("see the privacy policy now", 110), (L{"see the", "privacy", "policy now"}));
  EXPECT_EQ(Lines("see the privacy policy now", 0), (L{"see the privacy policy now"}));
  EXPECT_EQ(Lines("abcdefghijklmnop", 55), (L{"abcde", "fghij", "klmno", "p"}));
  EXPECT_EQ(Lines("a   b", 22), (L{"a", "b"}));  // the spaces at a break are dropped
  EXPECT_EQ(Lines("first\nsecond\n\nlast", 1000), (L{"first", "second", "", "last"}));
  EXPECT_EQ(Lines("crlf\r\nline", 1000), (L{"crlf", "line"}));
  EXPECT_EQ(Lines("", 100), (L{""}));
  EXPECT_EQ(Lines("W", 3), (L{"W"}));  // a line always holds one character
}

TEST(TextLayoutTest, WrapsJapaneseBetweenCharactersButNotBeforeClosingMarks) {
  // Wide characters are a full em (20 pixels): three fit in 60.
  EXPECT_EQ(Lines("同意します。ありがとう", 60), (L{"同意し", "ます。", "ありが", "とう"}));
  EXPECT_EQ(Lines("同意しま。す", 80), (L{"同意し", "ま。す"}));  // "。" never starts a line
}

TEST(TextLayoutTest, CaretOffsetsGiveTheCharacterUnderAPoint) {
  const TextLayout layout = TextLayout::Wrap("ab cd", 20, 1000, engine::TextMetrics::Current());
  const engine::ScreenRect box{10, 10, 200, 24};
  using engine::TextAlign;
  using engine::VerticalAlign;
  EXPECT_EQ(layout.CodePointAtPoint({10, 20}, box, TextAlign::Left, VerticalAlign::Top), 0u);
  EXPECT_EQ(layout.CodePointAtPoint({21, 20}, box, TextAlign::Left, VerticalAlign::Top), 1u);
  EXPECT_EQ(layout.CodePointAtPoint({64, 20}, box, TextAlign::Left, VerticalAlign::Top), 4u);
  EXPECT_EQ(layout.CodePointAtPoint({65, 20}, box, TextAlign::Left, VerticalAlign::Top), std::nullopt);
  EXPECT_EQ(layout.CodePointAtPoint({10, 35}, box, TextAlign::Left, VerticalAlign::Top), std::nullopt);
  // Centred, "ab cd" (55 wide) starts at 10 + (200 - 55) / 2.
  EXPECT_EQ(layout.CodePointAtPoint({82.5f + 1, 20}, box, TextAlign::Center, VerticalAlign::Middle), 0u);
  EXPECT_EQ(layout.CodePointAtPoint({82.5f - 1, 20}, box, TextAlign::Center, VerticalAlign::Middle),
            std::nullopt);
}
