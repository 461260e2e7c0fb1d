/*
 * Turns lines of text into GL textures and reuses them between frames. Get looks a line up by a
 * key of size, look and text, and on a miss has Rasterise draw it with SDL_ttf, convert it to RGBA
 * and upload it. Eviction only moves a texture name to m_retired, and EndFrame then deletes the
 * names gathered there, so it must run regularly, after the frame's drawing is done.
 */
#include "engine/render/TextTextureCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/Log.h"

namespace engine {

TextTextureCache::TextTextureCache(FontLibrary& fonts, std::size_t maxBytes)
    : m_fonts(fonts), m_cache(maxBytes, [this](const std::string&, TextTexture text) {
        // Failed lines are cached with texture 0 and have nothing to delete.
        if (text.texture != 0) m_retired.push_back(text.texture);
      }) {}

TextTextureCache::~TextTextureCache() {
  // EndFrame comes second so that names retired while clearing are deleted too.
  m_cache.Clear();
  EndFrame();
}

// Integer division adds a pixel for every 14 of size, with a minimum of 1: 19 px gives 27 / 14 =
// 1, 20 px gives 2 and 48 px gives 4.
int TextTextureCache::OutlineWidth(int pixelSize) { return std::max(1, (pixelSize + 8) / 14); }

TextTextureCache::TextTexture TextTextureCache::Get(const std::string& line, int pixelSize, TextLook look) {
  // Neither case is cached, so a line requested before the fonts load is rendered once they have.
  if (line.empty() || !m_fonts.IsLoaded()) return {};
  std::string key = std::to_string(pixelSize);
  key += look.font == FontStyle::Display ? 'd' : 'u';
  key += look.outline ? 'o' : '-';
  key += '\x1f';
  // The line goes last, so nothing in it can be mistaken for the other parts: "Score" at 24 px,
  // display face, outlined, gives "24do", the separator, then "Score".
  key += line;
  if (const TextTexture* found = m_cache.Find(key)) return *found;
  TextTexture made = Rasterise(line, pixelSize, look);
  // Four bytes per pixel; the extra 64 give even a failed 0x0 entry a cost against the limit. A
  // 200x30 line counts as 24064.
  const std::size_t bytes = static_cast<std::size_t>(made.width) * made.height * 4 + 64;
  m_cache.Insert(key, made, bytes);  // failures are cached too, so they are logged once
  return made;
}

namespace {

// The glyphs in white over a black outline `width` pixels wide: the outline rendered with the
// face's outline setting, the plain glyphs blended on top, `width` in from its corner.
SDL_Surface* RenderOutlined(TTF_Font* font, const std::string& line, int width) {
  SDL_Surface* fill = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!fill) return nullptr;
  TTF_SetFontOutline(font, width);
  SDL_Surface* outline = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{0, 0, 0, 255});
  // The setting stays on the font, so it is reset before the failure check; otherwise later plain
  // text in this face would come out outlined.
  TTF_SetFontOutline(font, 0);
  if (!outline) {
    SDL_FreeSurface(fill);
    return nullptr;
  }
  SDL_Rect at{width, width, fill->w, fill->h};
  // Blending keeps the black wherever the white glyphs are transparent; a plain copy would
  // overwrite it.
  SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(fill, nullptr, outline, &at);
  SDL_FreeSurface(fill);
  return outline;
}

}  // namespace

TextTextureCache::TextTexture TextTextureCache::Rasterise(const std::string& line, int pixelSize, TextLook look) {
  TTF_Font* font = m_fonts.FaceFor(look.font, line, pixelSize);
  if (!font) return {};
  const int padding = look.outline ? OutlineWidth(pixelSize) : 0;
  SDL_Surface* rendered = look.outline ? RenderOutlined(font, line, padding)
                                       : TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) {
    Log::Error("TextTextureCache: cannot render the text \"{0}\" at {1} px: {2}", line, pixelSize, TTF_GetError());
    return {};
  }
  // RGBA32 means the bytes R, G, B, A in memory order on any machine, which is what GL_RGBA with
  // GL_UNSIGNED_BYTE reads.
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
  text.padding = padding;
  SDL_FreeSurface(rgba);
  glGenTextures(1, &text.texture);
  glBindTexture(GL_TEXTURE_2D, text.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, text.width, text.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // There are no mipmaps, and GL's default minifying filter needs them, so the texture would be
  // incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return text;
}

void TextTextureCache::EndFrame() {
  if (m_retired.empty()) return;
  glDeleteTextures(static_cast<GLsizei>(m_retired.size()), m_retired.data());
  // GL may reuse a deleted name, so a name left here could delete a newer texture next time.
  m_retired.clear();
}

}  // namespace engine
