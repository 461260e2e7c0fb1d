#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Color.h"

namespace engine {

class AssetLoader;

// An RGBA8 picture in memory, rows from the top down.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  bool IsEmpty() const { return width <= 0 || height <= 0; }
  // The pixel at (x, y) (top-left origin) as 0..1 colour; black outside the picture.
  Color PixelAt(int x, int y) const;
  // Turns the rows upside down (GL reads pictures bottom row first).
  void FlipRows();
};

// Decodes PNG (or any format stb_image knows) bytes; null with `error` set on failure.
std::shared_ptr<const Bitmap> DecodeBitmap(const std::string& bytes, const std::string& name, std::string& error);
// Reads and decodes an image file; null with `error` naming the file on failure.
std::shared_ptr<const Bitmap> ReadBitmapFile(const std::filesystem::path& path, std::string& error);
// Writes a PNG; false with `error` naming the file on failure.
bool WritePng(const std::filesystem::path& path, const Bitmap& image, std::string& error);

// Lets the asset loader decode images ("UI/knob.png"), so that textures share its folders,
// overrides and cache.
void RegisterBitmapAsset(AssetLoader& loader);
// An image by asset key: through `loader` when given (LoadNow), else straight from the packaged
// assets folder. Null with `error` naming the key when it cannot be read or decoded.
std::shared_ptr<const Bitmap> LoadBitmapAsset(const std::string& key, AssetLoader* loader, std::string& error);

}  // namespace engine
