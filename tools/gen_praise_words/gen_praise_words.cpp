// Draws the praise-word pictures (GOOD, GREAT, Excellent, AMAZING) into PNG files: each word in
// the game's display face, filled with a vertical gradient of its own colours, ringed by a thick
// dark outline and lifted by a soft drop shadow.
//
// Usage: gen_praise_words OUTPUT_FOLDER
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/render/Bitmap.h"
#include "engine/render/FontLibrary.h"

namespace {

struct Word {
  const char* text;
  const char* file;
  engine::Color top;
  engine::Color bottom;
};

// In PraiseWord order: warmer and brighter as the praise grows.
const std::array<Word, 4> kWords{{
    {"GOOD", "good.png", {0.55f, 1.0f, 0.55f, 1}, {0.10f, 0.70f, 0.25f, 1}},
    {"GREAT", "great.png", {0.55f, 0.90f, 1.0f, 1}, {0.10f, 0.45f, 0.95f, 1}},
    {"Excellent", "excellent.png", {1.0f, 0.70f, 1.0f, 1}, {0.70f, 0.20f, 0.95f, 1}},
    {"AMAZING", "amazing.png", {1.0f, 0.95f, 0.45f, 1}, {1.0f, 0.45f, 0.05f, 1}},
}};

constexpr int kPixelSize = 150;
constexpr int kOutline = 12;
constexpr int kShadowOffset = 10;
constexpr engine::Color kOutlineColor{0.10f, 0.06f, 0.16f, 1.0f};
// Every picture has this size, the word centred in it, so that one template rectangle shows
// each word without stretching it.
constexpr int kPictureWidth = 720;
constexpr int kPictureHeight = 144;

// The coverage (0..1) of a white-on-transparent SDL_ttf rendering, as one float per pixel.
std::vector<float> Coverage(SDL_Surface* surface) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  std::vector<float> alpha(static_cast<std::size_t>(rgba->w) * rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) alpha[static_cast<std::size_t>(y) * rgba->w + x] = row[x * 4 + 3] / 255.0f;
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return alpha;
}

// Paints `color` with coverage `alpha` over the picture at (left, top), source-over.
void Composite(engine::Bitmap& image, const std::vector<float>& alpha, int width, int height, int left, int top,
               const engine::Color& color, bool gradient, const Word& word) {
  for (int y = 0; y < height; ++y) {
    const float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.0f;
    const engine::Color paint =
        gradient ? engine::Color{word.top.r + (word.bottom.r - word.top.r) * t, word.top.g + (word.bottom.g - word.top.g) * t,
                                 word.top.b + (word.bottom.b - word.top.b) * t, color.a}
                 : color;
    for (int x = 0; x < width; ++x) {
      const int px = left + x, py = top + y;
      if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
      const float a = alpha[static_cast<std::size_t>(y) * width + x] * paint.a;
      if (a <= 0.0f) continue;
      std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(py) * image.width + px) * 4];
      const float below = out[3] / 255.0f;
      const float result = a + below * (1.0f - a);
      const float channels[3] = {paint.r, paint.g, paint.b};
      for (int c = 0; c < 3; ++c) {
        const float mixed = (channels[c] * a + out[c] / 255.0f * below * (1.0f - a)) / std::max(result, 1e-6f);
        out[c] = static_cast<std::uint8_t>(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255.0f));
      }
      out[3] = static_cast<std::uint8_t>(std::lround(result * 255.0f));
    }
  }
}

// The picture centred on a transparent one of the common size (cut when larger).
engine::Bitmap CentreOnPicture(const engine::Bitmap& image) {
  engine::Bitmap picture;
  picture.width = kPictureWidth;
  picture.height = kPictureHeight;
  picture.pixels.assign(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 4, 0);
  const int left = (kPictureWidth - image.width) / 2, top = (kPictureHeight - image.height) / 2;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const int px = left + x, py = top + y;
      if (px < 0 || py < 0 || px >= kPictureWidth || py >= kPictureHeight) continue;
      std::copy_n(&image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4], 4,
                  &picture.pixels[(static_cast<std::size_t>(py) * kPictureWidth + px) * 4]);
    }
  }
  return picture;
}

// The picture without its fully transparent rows at the top and bottom (the face's line height
// leaves room for descenders these words do not have).
engine::Bitmap CropRows(const engine::Bitmap& image) {
  auto rowEmpty = [&image](int y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] != 0) return false;
    }
    return true;
  };
  int top = 0, bottom = image.height;
  while (top < bottom && rowEmpty(top)) ++top;
  while (bottom > top && rowEmpty(bottom - 1)) --bottom;
  engine::Bitmap cropped;
  cropped.width = image.width;
  cropped.height = bottom - top;
  cropped.pixels.assign(image.pixels.begin() + static_cast<std::ptrdiff_t>(top) * image.width * 4,
                        image.pixels.begin() + static_cast<std::ptrdiff_t>(bottom) * image.width * 4);
  return cropped;
}

bool DrawWord(engine::FontLibrary& fonts, const Word& word, const std::filesystem::path& path) {
  TTF_Font* face = fonts.FaceFor(engine::FontStyle::Display, word.text, kPixelSize);
  if (!face) return false;
  SDL_Surface* fill = TTF_RenderUTF8_Blended(face, word.text, SDL_Color{255, 255, 255, 255});
  TTF_SetFontOutline(face, kOutline);
  SDL_Surface* ring = TTF_RenderUTF8_Blended(face, word.text, SDL_Color{255, 255, 255, 255});
  TTF_SetFontOutline(face, 0);
  if (!fill || !ring) return false;
  engine::Bitmap image;
  image.width = ring->w + kShadowOffset;
  image.height = ring->h + kShadowOffset;
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0);
  const std::vector<float> ringAlpha = Coverage(ring);
  const std::vector<float> fillAlpha = Coverage(fill);
  Composite(image, ringAlpha, ring->w, ring->h, kShadowOffset, kShadowOffset, {0, 0, 0, 0.35f}, false, word);
  Composite(image, ringAlpha, ring->w, ring->h, 0, 0, kOutlineColor, false, word);
  Composite(image, fillAlpha, fill->w, fill->h, kOutline, kOutline, {1, 1, 1, 1}, true, word);
  SDL_FreeSurface(fill);
  SDL_FreeSurface(ring);
  std::string error;
  image = CentreOnPicture(CropRows(image));
  if (image.IsEmpty() || !engine::WritePng(path, image, error)) {
    std::fprintf(stderr, "gen_praise_words: %s\n", error.c_str());
    return false;
  }
  std::printf("%s (%d x %d)\n", path.string().c_str(), image.width, image.height);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gen_praise_words OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  engine::FontLibrary fonts;
  if (!fonts.IsLoaded()) return 1;
  for (const Word& word : kWords) {
    if (!DrawWord(fonts, word, folder / word.file)) {
      std::fprintf(stderr, "gen_praise_words: cannot draw \"%s\"\n", word.text);
      return 1;
    }
  }
  return 0;
}
