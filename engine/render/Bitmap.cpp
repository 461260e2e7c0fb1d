/*
 * Turns encoded image bytes into RGBA8 pictures in memory and writes such pictures back as PNG,
 * with stb doing the coding. The ways of loading meet in DecodeBitmap: ReadBitmapFile feeds it a
 * file's bytes, and the function registered with the asset loader feeds it an asset's.
 * LoadBitmapAsset picks between the loader and the plain file. Failures come back as null or false
 * with a message in `error`, which is left untouched on success.
 */
#include "engine/render/Bitmap.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <limits>

#include "engine/asset/AssetFile.h"
#include "engine/asset/AssetLoader.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

// Pictures larger than this on a side are refused rather than eating memory.
constexpr int kMaxSide = 8192;

}  // namespace

Color Bitmap::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Black();
  // Four bytes per pixel, row after row: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3)
  // * 4 = 92.
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
  return {pixels[at] / 255.0f, pixels[at + 1] / 255.0f, pixels[at + 2] / 255.0f, pixels[at + 3] / 255.0f};
}

void Bitmap::FlipRows() {
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  // Swaps the outermost rows and moves inwards; the middle row of an odd height stays put, and a
  // height of 0 does nothing.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(pixels.begin() + top * stride, pixels.begin() + (top + 1) * stride,
                     pixels.begin() + bottom * stride);
  }
}

std::shared_ptr<const Bitmap> DecodeBitmap(const std::string& bytes, const std::string& name, std::string& error) {
  // stb takes the length as an int, so a larger size must be refused before the casts below.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    error = "image '" + name + "' is empty or too large";
    return nullptr;
  }
  int width = 0, height = 0, channels = 0;
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  // Reads only the image's header, so that the side limit is checked before memory for the pixels
  // is taken; 8192 x 8192 already needs 256 MiB.
  if (!stbi_info_from_memory(data, static_cast<int>(bytes.size()), &width, &height, &channels)) {
    error = "image '" + name + "' cannot be decoded: " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return nullptr;
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    error = "image '" + name + "' is " + std::to_string(width) + "x" + std::to_string(height) +
            " (at most " + std::to_string(kMaxSide) + " on a side)";
    return nullptr;
  }
  // The final 4 makes stb deliver RGBA whatever the file holds; `channels` receives the file's own
  // count.
  stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!decoded) {
    error = "image '" + name + "' cannot be decoded: " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return nullptr;
  }
  auto image = std::make_shared<Bitmap>();
  image->width = width;
  image->height = height;
  image->pixels.assign(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
  stbi_image_free(decoded);
  return image;
}

std::shared_ptr<const Bitmap> ReadBitmapFile(const std::filesystem::path& path, std::string& error) {
  std::string bytes;
  std::string reason;
  if (!ReadAssetFile(path, AssetLoader::kMaxFileBytes, bytes, reason)) {
    error = "cannot read image file '" + path.string() + "': " + reason;
    return nullptr;
  }
  return DecodeBitmap(bytes, path.string(), error);
}

bool WritePng(const std::filesystem::path& path, const Bitmap& image, std::string& error) {
  // stb reads width * height * 4 bytes through a bare pointer, so a pixel vector of another size
  // must not reach it.
  if (image.IsEmpty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    error = "cannot write '" + path.string() + "': the picture is empty";
    return false;
  }
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    error = "cannot write PNG file '" + path.string() + "'";
    return false;
  }
  return true;
}

void RegisterBitmapAsset(AssetLoader& loader) {
  loader.RegisterType<Bitmap>([](const std::string& bytes, const std::string& key, std::string& error) {
    return DecodeBitmap(bytes, key, error);
  });
}

std::shared_ptr<const Bitmap> LoadBitmapAsset(const std::string& key, AssetLoader* loader, std::string& error) {
  if (loader) {
    // Registers the decoder on first use, so callers need not have called RegisterBitmapAsset
    // beforehand.
    if (!loader->IsTypeRegistered<Bitmap>()) RegisterBitmapAsset(*loader);
    AssetRequest<Bitmap> request = loader->LoadNow<Bitmap>(key);
    if (!request.Result()) error = request.Error();
    return request.Result();
  }
  // Without a loader nothing decoded is kept here: each call decodes the picture anew.
  const std::optional<std::filesystem::path> path = Paths::AssetPath(key);
  if (!path) {
    error = "image key '" + key + "' is not a path inside the assets folder";
    return nullptr;
  }
  return ReadBitmapFile(*path, error);
}

}  // namespace engine
