/*
 * Checks that a Bitmap survives being written as a PNG and read back, that its rows can be
 * flipped, and that bad input gives a failure with an error text. The tests share a small picture
 * from Checker and a folder of their own for each test. Reading functions signal failure with a
 * null pointer and WritePng with false; both explain it through the error argument.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Bitmap.h"

namespace {

namespace fs = std::filesystem;

class BitmapTest : public ::testing::Test {
 protected:
  // The test's name is part of the folder's name, so tests of this fixture don't overwrite each
  // other's files.
  BitmapTest() {
    folder = fs::temp_directory_path() /
             ("squadsurge_bitmap_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  ~BitmapTest() override {
    // The overload with an error code does not throw on a failed removal, which matters inside a
    // destructor.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // Four bytes per pixel in the order red, green, blue, alpha, with row 0 first: 3 * 2 * 4 = 24
  // values. The second row has partly transparent pixels with differing values, so swapped
  // channels or colours multiplied by alpha would show.
  static engine::Bitmap Checker() {
    engine::Bitmap bitmap;
    bitmap.width = 3;
    bitmap.height = 2;
    bitmap.pixels = {255, 0, 0, 255,   0, 255, 0, 255,  0, 0, 255, 255,
                     10, 20, 30, 40,   50, 60, 70, 80,  90, 100, 110, 120};
    return bitmap;
  }

  fs::path folder;
};

TEST_F(BitmapTest, PngRoundTripKeepsEveryPixel) {
  const engine::Bitmap original = Checker();
  std::string error;
  ASSERT_TRUE(engine::WritePng(folder / "checker.png", original, error)) << error;
  const auto read = engine::ReadBitmapFile(folder / "checker.png", error);
  ASSERT_NE(read, nullptr) << error;
  EXPECT_EQ(read->width, 3);
  EXPECT_EQ(read->height, 2);
  EXPECT_EQ(read->pixels, original.pixels);
  // The third pixel of row 0 is 0, 0, 255, 255, which PixelAt scales to the range 0 to 1.
  EXPECT_EQ(read->PixelAt(2, 0), (engine::Color{0, 0, 1, 1}));
  // Coordinates outside the 3 by 2 picture give black instead of reading past the pixels.
  EXPECT_EQ(read->PixelAt(5, 5), engine::Color::Black());
}

TEST_F(BitmapTest, FlipRowsTurnsThePictureUpsideDown) {
  engine::Bitmap bitmap = Checker();
  bitmap.FlipRows();
  // Red was at row 0 and is now at row 1; the 10 that began row 1 is now at row 0 and reads as 10
  // / 255, about 0.039.
  EXPECT_EQ(bitmap.PixelAt(0, 1), (engine::Color{1, 0, 0, 1}));
  EXPECT_NEAR(bitmap.PixelAt(0, 0).r, 10 / 255.0f, 1e-6f);
  bitmap.FlipRows();
  EXPECT_EQ(bitmap.pixels, Checker().pixels);
}

TEST_F(BitmapTest, BadInputFailsWithItsName) {
  std::string error;
  // The name passed in is used for the message, so the caller can tell which picture was bad
  // although only bytes were given.
  EXPECT_EQ(engine::DecodeBitmap("not a picture at all", "UI/broken.png", error), nullptr);
  EXPECT_NE(error.find("UI/broken.png"), std::string::npos) << error;
  EXPECT_EQ(engine::DecodeBitmap("", "UI/empty.png", error), nullptr);
  EXPECT_NE(error.find("UI/empty.png"), std::string::npos) << error;
  EXPECT_EQ(engine::ReadBitmapFile(folder / "missing.png", error), nullptr);
  EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
  // A real PNG cut short.
  ASSERT_TRUE(engine::WritePng(folder / "whole.png", Checker(), error));
  std::ifstream whole(folder / "whole.png", std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
  // The first half still begins with a valid PNG signature, so the failure has to come from the
  // missing data and not from an unknown format.
  EXPECT_EQ(engine::DecodeBitmap(bytes.substr(0, bytes.size() / 2), "cut.png", error), nullptr);
  EXPECT_FALSE(engine::WritePng(folder / "nothing.png", engine::Bitmap{}, error));
  // WritePng does not create missing folders; it fails and names the target.
  EXPECT_FALSE(engine::WritePng(folder / "no_such_folder" / "x.png", Checker(), error));
  EXPECT_NE(error.find("x.png"), std::string::npos) << error;
}

}  // namespace
