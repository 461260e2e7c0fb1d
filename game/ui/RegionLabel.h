#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
template <class T>
class ComponentType;
}

// A label that speaks the player's language: on a Text of the same object, it shows `_TextForJP`
// whenever the object is enabled while the stored country is Japan, and the layout's own text
// otherwise. Windows are enabled at every opening, so a country chosen later is followed.
class RegionLabel : public engine::Component {
 public:
  std::string _TextForJP;

  static void Describe(engine::ComponentType<RegionLabel>& type);

  void OnEnable() override;

 private:
  std::optional<std::string> m_layoutText;  // the text the layout gave the label
};
