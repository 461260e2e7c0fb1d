#pragma once

#include <string>

#include "engine/ui/Text.h"
#include "game/effects/PowerTextBase.h"

namespace engine {
template <class T>
class ComponentType;
}

template <>
struct TextAccess<engine::Text> {
  static const std::string& Read(const engine::Text& text) { return text.text; }
  static void Write(engine::Text& text, std::string value) { text.text = std::move(value); }
};

// The total power on the screen-space interface, shown during the merge.
class PowerText : public PowerTextBase<engine::Text> {
 public:
  // Registers the fields and operations scene data may use.
  static void Describe(engine::ComponentType<PowerText>& type);
};
