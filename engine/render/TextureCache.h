#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"

namespace engine {

class AssetLoader;

// GL textures of image assets by key and filter, loaded on first use (PNG through stb_image)
// and kept for the renderer's life; a 1x1 white texture stands in for "no texture" and for
// images that fail to load (reported once per key). Images are stored bottom row first, so
// texture coordinate (0, 0) is the image's bottom-left corner. Needs a current GL context.
class TextureCache {
 public:
  explicit TextureCache(AssetLoader* loader = nullptr);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Where image files come from: the loader when set, else the packaged assets folder.
  void SetAssetLoader(AssetLoader* loader) { m_loader = loader; }
  // The texture of an image key (white for an empty key or a failed load); repeats at the edges.
  GLuint Get(const std::string& key, TextureFilter filter = TextureFilter::Linear);
  GLuint White() const { return m_white; }
  // A soft round dot, for particles and blob shadows.
  GLuint SoftDot() const { return m_softDot; }

  // A texture from pixels (rows top first); the caller owns it.
  static GLuint Upload(const Bitmap& image, TextureFilter filter, bool flipRows);

 private:
  AssetLoader* m_loader;
  GLuint m_white = 0;
  GLuint m_softDot = 0;
  std::unordered_map<std::string, GLuint> m_textures;  // "filter|key"; 0 marks a failed key
};

}  // namespace engine
