/*
 * Loads image assets into GL textures once per key and filter, and hands out the same texture from
 * then on. Get loads the bitmap on a miss and passes it to Upload, which also builds the white and
 * soft dot textures in the constructor. A failed load is remembered as 0 and answered with the
 * white texture, so callers always have something to bind.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"

namespace engine {
namespace {

Bitmap SoftDotBitmap() {
  constexpr int kSize = 64;
  Bitmap image;
  image.width = image.height = kSize;
  image.pixels.resize(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Pixel centres map to -1..1: x = 0 gives about -0.984 and x = 63 about 0.984, so the dot is
      // symmetric.
      const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f;
      const float dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
      const float falloff = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      // Smoothstep flattens the fade at the centre and the rim: a falloff of 0.5 gives 127.5,
      // rounded to 128. Corners lie beyond radius 1 and get 0.
      const auto alpha = static_cast<std::uint8_t>(std::lround(255.0f * falloff * falloff * (3.0f - 2.0f * falloff)));
      std::uint8_t* pixel = &image.pixels[(y * kSize + x) * 4];
      pixel[0] = pixel[1] = pixel[2] = 255;
      pixel[3] = alpha;
    }
  }
  return image;
}

}  // namespace

TextureCache::TextureCache(AssetLoader* loader) : m_loader(loader) {
  Bitmap white;
  white.width = white.height = 1;
  white.pixels = {255, 255, 255, 255};
  m_white = Upload(white, TextureFilter::Nearest, false);
  m_softDot = Upload(SoftDotBitmap(), TextureFilter::Linear, false);
}

TextureCache::~TextureCache() {
  for (auto& [key, texture] : m_textures) {
    if (texture != 0) glDeleteTextures(1, &texture);
  }
  glDeleteTextures(1, &m_white);
  glDeleteTextures(1, &m_softDot);
}

GLuint TextureCache::Upload(const Bitmap& image, TextureFilter filter, bool flipRows) {
  Bitmap flipped;
  const Bitmap* source = &image;
  if (flipRows) {
    // The bitmap is const and may be shared, so the rows are flipped in a copy.
    flipped = image;
    flipped.FlipRows();
    source = &flipped;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source->width, source->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               source->pixels.data());
  const bool nearest = filter == TextureFilter::Nearest;
  // Mipmaps are built from level 0, so this has to follow glTexImage2D.
  if (!nearest) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return texture;
}

GLuint TextureCache::Get(const std::string& key, TextureFilter filter) {
  if (key.empty()) return m_white;
  // Filtering is stored in the texture itself, so one image used with both filters needs two
  // textures and two entries.
  const std::string cacheKey = (filter == TextureFilter::Nearest ? "n|" : "l|") + key;
  if (auto found = m_textures.find(cacheKey); found != m_textures.end()) {
    return found->second != 0 ? found->second : m_white;
  }
  std::string error;
  std::shared_ptr<const Bitmap> image = LoadBitmapAsset(key, m_loader, error);
  GLuint texture = 0;
  if (image && !image->IsEmpty()) {
    texture = Upload(*image, filter, true);
  } else {
    Log::Error("TextureCache: texture '{0}' cannot be loaded ({1}); drawing it white", key, error);
  }
  // Storing 0 instead of m_white stops a failed key from being loaded again and keeps the shared
  // white texture out of the destructor's loop.
  m_textures.emplace(cacheKey, texture);
  return texture != 0 ? texture : m_white;
}

}  // namespace engine
