#include "engine/render/TextTextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cstring>

#include "engine/platform/Log.h"

namespace engine {

TextTextureCache::TextTextureCache(FontLibrary& fonts, std::size_t maxBytes)
    : m_fonts(fonts), m_cache(maxBytes, [this](const std::string&, TextTexture text) {
        if (text.texture != 0) m_retired.push_back(text.texture);
      }) {}

TextTextureCache::~TextTextureCache() {
  m_cache.Clear();
  EndFrame();
}

TextTextureCache::TextTexture TextTextureCache::Get(const std::string& line, int pixelSize) {
  if (line.empty() || !m_fonts.IsLoaded()) return {};
  std::string key = std::to_string(pixelSize);
  key += '\x1f';
  key += line;
  if (const TextTexture* found = m_cache.Find(key)) return *found;
  TextTexture made = Rasterise(line, pixelSize);
  const std::size_t bytes = static_cast<std::size_t>(made.width) * made.height * 4 + 64;
  m_cache.Insert(key, made, bytes);  // failures are cached too, so they are logged once
  return made;
}

TextTextureCache::TextTexture TextTextureCache::Rasterise(const std::string& line, int pixelSize) {
  TTF_Font* font = m_fonts.FontAt(pixelSize);
  if (!font) return {};
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) {
    Log::Error("TextTextureCache: cannot render the text \"{0}\" at {1} px: {2}", line, pixelSize, TTF_GetError());
    return {};
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) {
    Log::Error("TextTextureCache: cannot convert the text \"{0}\": {1}", line, SDL_GetError());
    return {};
  }
  // Rows may be padded; GL gets them tight.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&pixels[static_cast<std::size_t>(y) * rgba->w * 4],
                static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  TextTexture text;
  text.width = rgba->w;
  text.height = rgba->h;
  SDL_FreeSurface(rgba);
  glGenTextures(1, &text.texture);
  glBindTexture(GL_TEXTURE_2D, text.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, text.width, text.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return text;
}

void TextTextureCache::EndFrame() {
  if (m_retired.empty()) return;
  glDeleteTextures(static_cast<GLsizei>(m_retired.size()), m_retired.data());
  m_retired.clear();
}

}  // namespace engine
