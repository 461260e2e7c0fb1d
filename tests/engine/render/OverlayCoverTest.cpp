/*
 * Builds 2D draw lists for a 100 by 200 window and checks how many whole pixel rows
 * OverlayCoveredRows finds hidden at the top and at the bottom. A row may count only if it is
 * surely hidden, so translucent, textured or narrower quads give zero.
 */
#include <gtest/gtest.h>

#include "engine/render/OverlayCover.h"

namespace {

using engine::Color;
using engine::DrawList2D;
using engine::OverlayCoveredRows;
using engine::ScreenRect;

constexpr glm::ivec2 kSize{100, 200};
const Color kOpaque{1, 1, 1, 1};

TEST(OverlayCoverTest, OnlyOpaquePlainFullWidthBandsAtAnEdgeCover) {
  struct Case {
    const char* what;
    ScreenRect rect;
    Color color;
    const char* texture;
    // Rows expected to be covered, counted inwards from each edge. The top bar ends at -2 + 20.5 =
    // 18.5, so 18 rows are full. The full-screen panel counts once, as 200 at the top and 0 at the
    // bottom.
    int top, bottom;
  };
  const Case cases[] = {
      {"a banner along the bottom", {0, 170, 100, 30}, kOpaque, "", 0, 30},
      {"a bar along the top, wider than the window", {-5, -2, 110, 20.5f}, kOpaque, "", 18, 0},
      {"a banner on a fractional row keeps its part-covered row",
       {0, 169.5f, 100, 30.5f},
       kOpaque,
       "",
       0,
       30},
      {"a translucent banner", {0, 170, 100, 30}, {1, 1, 1, 0.9f}, "", 0, 0},
      {"a textured banner (its image may be see-through)", {0, 170, 100, 30}, kOpaque, "UI/ad.png", 0, 0},
      {"a banner short of the full width", {1, 170, 99, 30}, kOpaque, "", 0, 0},
      {"a band in the middle", {0, 80, 100, 30}, kOpaque, "", 0, 0},
      {"a full-screen panel", {0, 0, 100, 200}, kOpaque, "", 200, 0},
  };
  for (const Case& c : cases) {
    DrawList2D list;
    list.AddQuad(c.rect, c.color, c.texture);
    const engine::CoveredRows rows = OverlayCoveredRows(list, kSize);
    EXPECT_EQ(rows.top, c.top) << c.what;
    EXPECT_EQ(rows.bottom, c.bottom) << c.what;
  }
}

TEST(OverlayCoverTest, StackedBandsCoverTogetherWhateverTheirOrder) {
  DrawList2D list;
  // It covers 150 to 175 and touches the edge only through the quad added last, so one pass in
  // list order would miss it. Together they give 50 rows; the text between them neither adds nor
  // interrupts.
  list.AddQuad({0, 150, 100, 25}, kOpaque);  // sits on the bottom banner, listed first
  list.AddText({0, 180, 100, 20}, "ad", 12, kOpaque);
  list.AddQuad({0, 175, 100, 25}, kOpaque);
  const engine::CoveredRows rows = OverlayCoveredRows(list, kSize);
  EXPECT_EQ(rows.top, 0);
  EXPECT_EQ(rows.bottom, 50);
}

}  // namespace
