/*
 * Compares small RGBA pictures built in memory and checks the counts CompareImages reports, the
 * marked picture it fills and the inputs it refuses. Pictures start as one flat grey, and single
 * pixels are then moved by known amounts, so the expected counts can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/render/ImageDifference.h"

namespace {

using engine::Bitmap;

Bitmap Filled(int width, int height, std::uint8_t grey) {
  return Bitmap{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, grey)};
}

// Leaves alpha as it was. Rows follow one another: in a picture 4 wide, pixel (3, 1) is number 7
// and starts at byte 28.
void SetPixel(Bitmap& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  p[0] = r;
  p[1] = g;
  p[2] = b;
}

TEST(ImageDifferenceTest, CountsPixelsWhoseLargestChannelMovesPastTheThreshold) {
  const Bitmap expected = Filled(4, 2, 100);
  Bitmap actual = expected;
  SetPixel(actual, 0, 0, 110, 100, 100);  // at the threshold: passes
  SetPixel(actual, 1, 0, 100, 100, 111);  // one past it, in blue
  SetPixel(actual, 3, 1, 0, 100, 100);    // far off, in red
  actual.pixels[2 * 4 + 3] = 0;           // alpha is not compared
  Bitmap marked;
  const auto difference = engine::CompareImages(actual, expected, 10, &marked);
  ASSERT_TRUE(difference);
  EXPECT_EQ(difference->differing, 2u);
  EXPECT_EQ(difference->total, 8u);
  // Red at (3, 1) fell from 100 to 0; the share below is 2 of 8 pixels.
  EXPECT_EQ(difference->largest, 100);
  EXPECT_DOUBLE_EQ(difference->Share(), 0.25);
  ASSERT_EQ(marked.width, 4);
  EXPECT_EQ(marked.PixelAt(1, 0).r, 1.0f);
  EXPECT_EQ(marked.PixelAt(1, 0).g, 0.0f);
  EXPECT_LT(marked.PixelAt(0, 0).r, 0.2f) << "a passing pixel is dimmed, not marked";
}

TEST(ImageDifferenceTest, PicturesOfDifferentSizesDoNotCompare) {
  EXPECT_FALSE(engine::CompareImages(Filled(4, 2, 0), Filled(2, 4, 0), 10));
  Bitmap truncated = Filled(4, 2, 0);
  // Still claims 4 by 2 but holds 8 bytes instead of 32, so matching dimensions alone must not be
  // enough.
  truncated.pixels.resize(8);
  EXPECT_FALSE(engine::CompareImages(truncated, Filled(4, 2, 0), 10));
  const auto same = engine::CompareImages(Filled(3, 3, 7), Filled(3, 3, 7), 0);
  ASSERT_TRUE(same);
  EXPECT_EQ(same->differing, 0u);
}

}  // namespace
