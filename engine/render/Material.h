#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Color.h"

namespace engine {

enum class TextureFilter { Linear, Nearest };

// How a surface is drawn: named colours ("_Color" is the base colour; "_Color2", when set,
// tints a vertical gradient from the bottom (_Color) to the top (_Color2) of the mesh), a main
// texture by image asset key with offset and scale, and the transparent (alpha blended) and
// unlit flags. A plain value: copying a material gives an independent instance.
class Material {
 public:
  static constexpr std::string_view kBaseColor = "_Color";
  static constexpr std::string_view kGradientColor = "_Color2";

  Material() = default;

  // The base colour ("_Color"); white by default.
  Color GetColor() const { return GetColor(kBaseColor); }
  void SetColor(const Color& color) { SetColor(kBaseColor, color); }
  // A named colour; an unset name reads as white (the base colour is always set).
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& color);
  bool HasColor(std::string_view name) const;
  // Removes a named colour (the base colour goes back to white).
  void ClearColor(std::string_view name);

  // The main texture's image asset key ("Texture/road.png"); empty means untextured.
  const std::string& MainTexture() const { return m_mainTexture; }
  void SetMainTexture(std::string key) { m_mainTexture = std::move(key); }
  Vec2 MainTextureOffset() const { return m_offset; }
  void SetMainTextureOffset(const Vec2& offset) { m_offset = offset; }
  Vec2 MainTextureScale() const { return m_scale; }
  void SetMainTextureScale(const Vec2& scale) { m_scale = scale; }
  TextureFilter Filter() const { return m_filter; }
  void SetFilter(TextureFilter filter) { m_filter = filter; }

  // Transparent materials are drawn after opaque ones, back to front, alpha blended.
  bool IsTransparent() const { return m_transparent; }
  void SetTransparent(bool transparent) { m_transparent = transparent; }
  // Unlit materials ignore the light and ambient colour (fog still applies).
  bool IsUnlit() const { return m_unlit; }
  void SetUnlit(bool unlit) { m_unlit = unlit; }

 private:
  std::vector<std::pair<std::string, Color>> m_colors{{std::string(kBaseColor), Color::White()}};
  std::string m_mainTexture;
  Vec2 m_offset{0.0f};
  Vec2 m_scale{1.0f};
  TextureFilter m_filter = TextureFilter::Linear;
  bool m_transparent = false;
  bool m_unlit = false;
};

}  // namespace engine
