/*
 * Reads and edits a material's named colours by linear search over a vector of pairs, overwriting
 * in place so that setting a name twice keeps one entry.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

Color Material::GetColor(std::string_view name) const {
  for (const auto& [key, color] : m_colors) {
    if (key == name) return color;
  }
  return Color::White();
}

void Material::SetColor(std::string_view name, const Color& color) {
  for (auto& [key, stored] : m_colors) {
    if (key == name) {
      stored = color;
      return;
    }
  }
  m_colors.emplace_back(std::string(name), color);
}

bool Material::HasColor(std::string_view name) const {
  return std::any_of(m_colors.begin(), m_colors.end(), [&](const auto& entry) { return entry.first == name; });
}

void Material::ClearColor(std::string_view name) {
  // The base colour is reset rather than erased, so HasColor(kBaseColor) stays true.
  if (name == kBaseColor) {
    SetColor(kBaseColor, Color::White());
    return;
  }
  std::erase_if(m_colors, [&](const auto& entry) { return entry.first == name; });
}

}  // namespace engine
