#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/render/FontLibrary.h"
#include "engine/render/LruCache.h"

namespace engine {

// One GL texture per (line of text, pixel size, look), rasterised white with SDL_ttf so that any
// colour can tint it; an outlined look adds a black outline around the white glyphs, which the
// tint leaves dark. Bounded by total texture bytes, evicting the least recently used lines;
// evicted textures are deleted at EndFrame(), never while a frame may still draw them.
// Rows are stored top first: texture v = 0 is the top of the text. Needs a current GL context.
class TextTextureCache {
 public:
  struct TextTexture {
    GLuint texture = 0;
    int width = 0;   // pixels at the rasterised size
    int height = 0;
    int padding = 0;  // pixels of outline around the text on each side (included in the size)
  };

  explicit TextTextureCache(FontLibrary& fonts, std::size_t maxBytes = 48u << 20);
  ~TextTextureCache();
  TextTextureCache(const TextTextureCache&) = delete;
  TextTextureCache& operator=(const TextTextureCache&) = delete;

  // The texture of one line at a whole pixel size; texture 0 for an empty line, no font, or text
  // the font cannot render (logged once per line). Copy it: later calls may evict the entry.
  TextTexture Get(const std::string& line, int pixelSize, TextLook look = {});
  // The outline's width in pixels at a pixel size.
  static int OutlineWidth(int pixelSize);
  // Deletes the textures evicted during the frame.
  void EndFrame();
  std::size_t Size() const { return m_cache.Size(); }

 private:
  TextTexture Rasterise(const std::string& line, int pixelSize, TextLook look);

  FontLibrary& m_fonts;
  LruCache<std::string, TextTexture> m_cache;
  std::vector<GLuint> m_retired;
};

}  // namespace engine
